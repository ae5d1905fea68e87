// The window refuses a job whose folders are not absolute when it starts, and leaves settings of
// Tavio.ini longer than any path at their defaults, saying so.

#include <QLineEdit>
#include <QPushButton>

#include "main_window_fixture.h"
#include "resources/resource_library.h"

namespace tavio::test {
namespace {

class JobStartRefusalsTest : public MainWindowFixture {};

TEST_F(JobStartRefusalsTest, AWindowsOutputFolderIsNamedAndNoJobStarts) {
    HeldJob job;
    job.release.set_value();
    auto window = MakeWindow({"-autodetect", "off", "-indir", m_home / "in"});
    window->SetJobFunction(job.Function());
    window->OnInitDialog();
    window->Controls().outputFolders->setText(QStringLiteral("C:\\Photos\\%Y%m\\"));
    window->Controls().execute->click();
    ASSERT_EQ(m_messages.size(), 1u);
    // Quoted as typed, without the "/" that the reading of the controls adds.
    EXPECT_EQ(m_messages[0].first,
              "出力ディレクトリは / で始まる絶対パスで指定してください: [C:\\Photos\\%Y%m\\]\n");
    EXPECT_EQ(m_messages[0].second, MessageIcon::kError);
    EXPECT_EQ(job.runs.load(), 0);

    // Once absolute, the job starts.
    window->Controls().outputFolders->setText(QString::fromStdString(m_home / "out/"));
    window->Controls().execute->click();
    ASSERT_TRUE(WaitUntil([&] { return job.runs.load() == 1 && !window->JobThreadAlive(); }));
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(JobStartRefusalsTest, APatternLongerThanAPathKeepsItsDefaultWithAWarning) {
    WriteSettings("[ProgramData]\nnaming=" + std::string(5000, 'n') + "\n");
    auto window = MakeWindow();
    window->OnInitDialog();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first,
              "Tavio.ini: naming is longer than 4096 bytes (5000); its default is used");
    EXPECT_EQ(m_messages[0].second, MessageIcon::kWarning);
    EXPECT_EQ(window->Controls().naming->text(), QStringLiteral("%y%m%d_%H%M%S"));
}

}  // namespace
}  // namespace tavio::test
