// A job that met failures ends in a box that lists them, never in the blinking.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/transfer.h"
#include "main_window_fixture.h"
#include "resources/own_texts.h"
#include "support/files.h"
#include "support/job_card.h"
#include "ui/failure_box.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

class FailureBoxTest : public test::MainWindowFixture {};

TEST_F(FailureBoxTest, AJobWithFailuresEndsInABoxWithOneDetailsLinePerFailure) {
    const std::string card = m_home / "card", out = m_home / "out";
    ASSERT_TRUE(test::MakeSampleCard(card, 2, 0));
    // The job copies both photos; two source folders that are gone fail, which counts no
    // error. With -autoquit on, a job without failures would only blink its message.
    WriteSettings("[ProgramData]\nb_eject=0\nm_glPicture=0\n");
    auto window =
        MakeWindow({"-autodetect", "off", "-indir",
                    card + "/DCIM/," + m_home / "gone/," + m_home / "lost/", "-outdir", out + "/",
                    "-confirm", "off", "-autoquit", "on", "-deleteorg", "off", "-ow_addsn"});

    // The real box, answered by the test once it is up.
    window->SetFailureBox([&](const QString& text, MessageIcon icon, const QString& details) {
        ShowTavioBox(window.get(), text, icon, details);
    });
    QString shownText, shownDetails, shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shownText = box->text();
                shownDetails = box->detailedText();
                shownTitle = box->windowTitle();
                shownIcon = box->icon();
                box->button(QMessageBox::Ok)->click();
            }
    });
    answer.start(20);

    window->OnInitDialog();
    window->show();
    window->Controls().execute->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }, 60000));
    answer.stop();

    const std::vector<JobFailure>& failures = window->JobFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(shownTitle, "Tavio");
    EXPECT_TRUE(shownText.startsWith("終了しました(")) << shownText.toStdString();
    EXPECT_EQ(shownIcon, QMessageBox::Information);
    const QStringList lines = shownDetails.split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(failures.size())) << shownDetails.toStdString();
    for (size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(failures[i].path);
        const QString& line = lines[static_cast<qsizetype>(i)];
        EXPECT_TRUE(line.startsWith(QString::fromStdString(failures[i].path)));
        EXPECT_EQ(failures[i].error, ENOENT);
    }
    // Steps and the system's reasons in the window's language (the C library's Japanese
    // catalogue comes with the program's dependencies).
    EXPECT_EQ(
        lines.filter("入力元がありません (そのようなファイルやディレクトリはありません)").size(), 2)
        << shownDetails.toStdString();
    EXPECT_EQ(fs::exists(out) ? std::distance(fs::directory_iterator(out), {}) : 0, 2);
    EXPECT_TRUE(m_messages.empty());
}

// Tavio's own reasons in the failure list are the layout's words, as every other text: a photo
// on the card that is no picture gets no thumbnail, and the line says why in Japanese.
TEST_F(FailureBoxTest, TavioOwnReasonsAreInTheWindowsLanguage) {
    const std::string card = m_home / "card", out = m_home / "out", thumbs = m_home / "thumbs";
    ASSERT_TRUE(test::MakeSampleCard(card, 1, 0));
    test::WriteBytes(card + "/DCIM/BROKEN.JPG", {'n', 'o', 't', ' ', 'a', ' ', 'J'});
    WriteSettings("[ProgramData]\nb_eject=0\nm_glPicture=0\n");
    auto window =
        MakeWindow({"-autodetect", "off", "-indir", card + "/DCIM/", "-outdir", out + "/",
                    "-confirm", "off", "-autoquit", "on", "-deleteorg", "off", "-makethumbnails",
                    "on", "-thumbnailoutdir", thumbs + "/", "-ow_addsn"});
    QString shownDetails;
    window->SetFailureBox(
        [&](const QString&, MessageIcon, const QString& details) { shownDetails = details; });
    window->OnInitDialog();
    window->show();
    window->Controls().execute->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }, 60000));

    const std::vector<JobFailure>& failures = window->JobFailures();
    ASSERT_EQ(failures.size(), 1u) << shownDetails.toStdString();
    EXPECT_EQ(failures[0].step, FailureStep::kThumbnail);
    // The terminal's words stay English; the window's line is the layout's.
    EXPECT_EQ(failures[0].reason, "the copy does not load as a picture");
    EXPECT_TRUE(shownDetails.endsWith(
        ": サムネイルを作成できませんでした (コピーを画像として読み込めません)"))
        << shownDetails.toStdString();
}

// A text table loaded from a set that holds the given own texts alone.
TextTable OwnTexts(const std::vector<TavioString>& strings) {
    TavioResourceTable table{};
    table.strings = strings.data();
    table.string_count = static_cast<int32_t>(strings.size());
    TextTable texts;
    texts.Load(ResourceSet(table));
    return texts;
}

// The steps and Tavio's own reasons come from the text table the line is made with, nested
// reasons and the system's texts inside them included; a table that lacks an own text (a
// library built before it) gives its English rather than nothing.
TEST(FailureLines, OwnReasonsAreTheWordsOfTheTextTable) {
    const std::optional<MessageCatalogue> ja = LoadSystemCatalogue("ja");
    ASSERT_TRUE(ja) << "the C library's Japanese catalogue (libc-l10n) is not installed";
    const TextTable normal = AppResources().texts;
    const TextTable other =
        OwnTexts({{kTextStepThumbnail, "STEP"}, {kTextCopyNotPicture, "NOT A PICTURE"}});
    const TextTable none = OwnTexts({});
    const auto failure = [](FailureStep step, const char* path, Reason why, int error = 0) {
        return JobFailure{step, path, why.English(), error, {}, why};
    };
    const struct {
        JobFailure failure;
        const TextTable* texts;
        const char* line;
    } cases[] = {
        {failure(FailureStep::kThumbnail, "/t.JPG", Reason::Own(kTextCopyNotPicture)), &normal,
         "/t.JPG: サムネイルを作成できませんでした (コピーを画像として読み込めません)"},
        {failure(FailureStep::kCopy, "/out/x.JPG",
                 CopyFailureReason({false, CopyStep::kData, ENOSPC}), ENOSPC),
         &normal,
         "/out/x.JPG: コピーできませんでした (データのコピー: デバイスに空き領域がありません)"},
        {failure(FailureStep::kCopy, "/out/y.JPG", CopyFailureReason({false, CopyStep::kData, 0})),
         &normal, "/out/y.JPG: コピーできませんでした (データのコピーに失敗しました)"},
        {failure(FailureStep::kDeletion, "/out/a.JPG",
                 Reason::Own(kTextOriginalKept,
                             {Reason::Own(kTextFileSystemInMemory,
                                          {Reason::Given("/out/a.JPG"), Reason::Given("tmpfs")})})),
         &normal,
         "/out/a.JPG: 元ファイルを削除できませんでした (コピー /out/a.JPG は tmpfs "
         "上にあります。メモリ上のファイルシステムなので、再起動すると消えます。元ファイルは残し"
         "ました)"},
        // An error number deep inside a reason whose failure carries none.
        {failure(FailureStep::kVerification, "/out/b.JPG",
                 Reason::Own(kTextCopyRemovedOriginalKept,
                             {Reason::Own(kTextCopyUnreadable, {Reason::Given("/out/b.JPG"),
                                                                Reason::SystemError(ENOSPC)})})),
         &normal,
         "/out/b.JPG: コピーを読み戻して照合できませんでした(元ファイルは残しました) (コピー "
         "/out/b.JPG を読めません: デバイスに空き領域がありません。コピーを削除し、元ファイルは残し"
         "ました)"},
        {failure(FailureStep::kThumbnail, "/t.JPG", Reason::Own(kTextCopyNotPicture)), &other,
         "/t.JPG: STEP (NOT A PICTURE)"},
        {failure(FailureStep::kThumbnail, "/t.JPG", Reason::Own(kTextCopyNotPicture)), &none,
         "/t.JPG: thumbnail not written (the copy does not load as a picture)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FailureLine(c.failure, &*ja, *c.texts).toStdString(), c.line);
    }
    EXPECT_EQ(cases[1].failure.reason, "copying the data: No space left on device");
}

// Return and Enter close the box as its OK button does, also once its details are unfolded by a
// click on their button (which keeps the focus) and while the details text has the focus.
TEST(FailureBoxKeys, ReturnClosesTheBoxAfterTheDetailsAreUnfolded) {
    enum class Focus { kDetailsButton, kDetailsText };
    for (const Focus focus : {Focus::kDetailsButton, Focus::kDetailsText}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(focus == Focus::kDetailsText ? "text " : "button ") +
                         (key == Qt::Key_Return ? "Return" : "Enter"));
            std::unique_ptr<QMessageBox> box(MakeTavioBox(
                nullptr, "終了しました", MessageIcon::kInformation, "/a.JPG: x\n/b.JPG: y"));
            box->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
            QAbstractButton* unfold = nullptr;
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::ActionRole) unfold = button;
            ASSERT_NE(unfold, nullptr);
            // A click as the user gives it: the button takes the focus.
            unfold->setFocus();
            QTest::mouseClick(unfold, Qt::LeftButton);
            QTextEdit* details = box->findChild<QTextEdit*>();
            ASSERT_NE(details, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return details->isVisible(); }, 2000));
            QWidget* target = unfold;
            if (focus == Focus::kDetailsText) {
                details->setFocus();
                target = details;
            }
            ASSERT_TRUE(WaitUntil([&] { return target->hasFocus(); }, 2000));
            QTest::keyClick(target, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(WaitUntil([&] { return !box->isVisible(); }, 2000));
            EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
        }
    }
}

// The system's error texts in Japanese where its catalogue has them, inside the reasons that
// hold them; as the system gave them where there is no catalogue or no translation.
TEST(FailureLines, SystemErrorTextsAreGivenInJapaneseWhereACatalogueHasThem) {
    const std::optional<MessageCatalogue> ja = LoadSystemCatalogue("ja");
    ASSERT_TRUE(ja) << "the C library's Japanese catalogue (libc-l10n) is not installed";
    const struct {
        JobFailure failure;
        const char* withCatalogue;
        const char* without;
    } cases[] = {
        {{FailureStep::kDeletion, "/card/a\nb.JPG", "Read-only file system", EROFS},
         "/card/a\\nb.JPG: 元ファイルを削除できませんでした (読み込み専用ファイルシステムです)",
         "/card/a\\nb.JPG: 元ファイルを削除できませんでした (Read-only file system)"},
        {{FailureStep::kCopy, "/out/x.JPG", "copying the data: No space left on device", ENOSPC},
         "/out/x.JPG: コピーできませんでした (copying the data: デバイスに空き領域がありません)",
         "/out/x.JPG: コピーできませんでした (copying the data: No space left on device)"},
        // A reason of the program's own words, with or without an error number, stays.
        {{FailureStep::kThumbnail, "/t.JPG", "not written", 0},
         "/t.JPG: サムネイルを作成できませんでした (not written)",
         "/t.JPG: サムネイルを作成できませんでした (not written)"},
        {{FailureStep::kRotation, "/r.JPG", "the tool failed", EIO},
         "/r.JPG: 回転できませんでした (the tool failed)",
         "/r.JPG: 回転できませんでした (the tool failed)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureLine(c.failure, &*ja).toStdString(), c.withCatalogue);
        EXPECT_EQ(FailureLine(c.failure, nullptr).toStdString(), c.without);
    }
    EXPECT_FALSE(LoadSystemCatalogue("ja", "/nonexistent/locale"));
    EXPECT_EQ(UntranslatedSystemErrorText(ENOSPC), "No space left on device");
}

TEST(FailureLines, ANameWithALineBreakStaysOnItsLine) {
    const QString details =
        FailureDetails({{FailureStep::kDeletion, "/card/a\nb.JPG", "Read-only file system", EROFS},
                        {FailureStep::kExport, "/opt/Lumex/lumex_exp_tavio.dat",
                         "No space left on device", ENOSPC}});
    EXPECT_EQ(
        details.toStdString(),
        "/card/a\\nb.JPG: 元ファイルを削除できませんでした (読み込み専用ファイルシステムです)\n"
        "/opt/Lumex/lumex_exp_tavio.dat: Lumex への引き渡しファイルを書き込めませんでした "
        "(デバイスに空き領域がありません)");
}

// Beside English texts (an English resource library) the failure list is English throughout:
// the steps from the library and the system's error texts as the C library gives them, though
// its Japanese catalogue is installed.
TEST(FailureLines, EnglishTextsKeepTheSystemsEnglishErrorTexts) {
    AppResourceState& app = AppResources();
    std::string error;
    ASSERT_TRUE(app.module.LoadLibrary(TAVIO_EN_LIBRARY, &error)) << error;
    LoadResourceStrings(app);
    const QString details =
        FailureDetails({{FailureStep::kDeletion, "/card/a.JPG", "Read-only file system", EROFS}});
    // Back to the program's own set for the tests that follow in this process.
    app.module = ResourceModule();
    LoadResourceStrings(app);
    ASSERT_TRUE(LoadSystemCatalogue("ja")) << "the Japanese catalogue must be there to skip";
    EXPECT_EQ(details.toStdString(),
              "/card/a.JPG: " + std::string(EnglishOwnText(StepTextId(FailureStep::kDeletion))) +
                  " (Read-only file system)");
}

}  // namespace
}  // namespace tavio
