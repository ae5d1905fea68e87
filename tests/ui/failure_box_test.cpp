// A job that met failures ends in a box that lists them, never in the blinking.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "main_window_fixture.h"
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

}  // namespace
}  // namespace tavio
