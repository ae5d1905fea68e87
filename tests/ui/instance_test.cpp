// One instance per user: the real tavio and tavio-cli started side by side.

#include <QProcess>
#include <filesystem>

#include "main_window_fixture.h"
#include "ui/instance_channel.h"

namespace tavio {
namespace {

using test::WaitUntil;

class InstanceTest : public test::MainWindowFixture {
protected:
    // The programs run with this test's private folders, on Qt's offscreen platform.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(m_home.path().string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(m_home / "config"));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_home.path().string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    void Start(QProcess& process, const QString& program, const QStringList& args = {}) {
        process.setProcessEnvironment(Environment());
        process.start(program, args);
        ASSERT_TRUE(process.waitForStarted(5000));
    }
};

TEST_F(InstanceTest, ASecondStartShowsTheFirstWindowAndEnds) {
    // Manual sources, so that the first window does not look for cards.
    WriteSettings("[ProgramData]\nb_auto_detect=0\nb_manual_detect=1\n");
    QProcess first;
    Start(first, TAVIO_PROGRAM);
    const std::string socket = m_home / "tavio_tavio.sock";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }, 10000))
        << first.readAllStandardError().toStdString();

    // It ends by itself, without a window of its own.
    QProcess second;
    Start(second, TAVIO_PROGRAM);
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());

    // The first window answers a request to show itself (what the second start asked).
    EXPECT_TRUE(InstanceChannel::AskToShow(QString::fromStdString(socket), 2000));

    QProcess cli;
    Start(cli, TAVIO_CLI, {"-autodetect", "off", "-indir", QString::fromStdString(m_home / "in")});
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 2);
    EXPECT_EQ(cli.readAllStandardError().toStdString(), ResourceString(102) + "\n");

    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

TEST_F(InstanceTest, NobodyListeningMeansNoWindowToShow) {
    // A second start while the first is still starting finds no socket: it ends without
    // showing anything.
    EXPECT_FALSE(InstanceChannel::AskToShow(QString::fromStdString(m_home / "none.sock"), 500));
    int shown = 0;
    InstanceChannel channel;
    const QString path = QString::fromStdString(m_home / "tavio_tavio.sock");
    ASSERT_TRUE(channel.Listen(path, [&] { ++shown; }));
    // Answering needs this thread's event loop, so the asking runs elsewhere.
    std::atomic<int> answered{-1};
    std::thread asker([&] { answered = InstanceChannel::AskToShow(path, 3000) ? 1 : 0; });
    EXPECT_TRUE(WaitUntil([&] { return answered.load() != -1; }, 5000));
    asker.join();
    EXPECT_EQ(answered.load(), 1);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tavio
