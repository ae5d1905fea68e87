// A job that met failures ends in a box that lists them, never in the blinking.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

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
        EXPECT_TRUE(line.contains(QString::fromStdString(failures[i].reason)));
    }
    EXPECT_EQ(lines.filter("入力元がありません").size(), 2);
    EXPECT_EQ(fs::exists(out) ? std::distance(fs::directory_iterator(out), {}) : 0, 2);
    EXPECT_TRUE(m_messages.empty());
}

TEST(FailureLines, ANameWithALineBreakStaysOnItsLine) {
    const QString details = FailureDetails(
        {{FailureStep::kDeletion, "/card/a\nb.JPG", "Read-only file system", 30},
         {FailureStep::kExport, "/opt/Lumex/lumex_exp_tavio.dat", "No space left on device", 28}});
    EXPECT_EQ(details.toStdString(),
              "/card/a\\nb.JPG: 元ファイルを削除できませんでした (Read-only file system)\n"
              "/opt/Lumex/lumex_exp_tavio.dat: Lumex への引き渡しファイルを書き込めませんでした "
              "(No space left on device)");
}

}  // namespace
}  // namespace tavio
