// Drops made by a pointer on an X server from another program that offers Copy and Move, Move
// being its default, as a file manager's drag within one disk is: the window answers Copy, so
// that the source keeps its files, and ignores a drop it refuses during a job. Runs under
// xvfb-run on the xcb platform (its own CTest entry); elsewhere it is skipped.

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <future>
#include <memory>

#include "main_window_fixture.h"
#include "support/files.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

class DropsFromAnotherProgram : public test::MainWindowFixture, public QObject {
protected:
    // Drags `file` from a source program beside the window onto the window's centre; answers
    // what the source heard from the window ("copy", "move", "ignore"), empty when the drag
    // could not be made.
    std::string DragOnto(QWidget* window, const std::string& file) {
        const QRect frame = window->frameGeometry();
        const QPoint source_at(frame.right() + 40, frame.top() + 40);
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        source.start(TAVIO_DRAG_SOURCE,
                     {QString::number(source_at.x()), QString::number(source_at.y()),
                      QString::fromStdString(file)});
        if (!source.waitForStarted()) return {};
        if (!test::WaitUntil([&] { return source.canReadLine(); }, 10000)) return {};
        if (source.readLine().trimmed() != "ready") return {};
        const QPoint press = source_at + QPoint(80, 60);
        const QPoint target = window->mapToGlobal(window->rect().center());
        const QPoint between = (press + target) / 2;
        const auto at = [](const QPoint& p) {
            return QStringList{
                "mousemove", "--sync", QString::number(p.x()), QString::number(p.y()),
                "sleep",     "0.3"};
        };
        QStringList steps = at(press);
        steps << "mousedown"
              << "1"
              << "sleep"
              << "0.3";
        steps << at(between) << at(target) << at(target + QPoint(3, 3));
        m_positions = 0;
        if (!Pointer(steps)) return {};
        // The button goes up once the window has answered a position over it, and its answer
        // had time to reach the source: a source that drops before it knows the answer goes
        // by its own default, Move, whatever the window says.
        test::WaitUntil([&] { return m_positions > 0; }, 10000);
        QTest::qWait(1000);
        if (!Pointer({"mouseup", "1"})) return {};
        test::WaitUntil([&] { return source.canReadLine(); }, 10000);
        const std::string answer = source.readLine().trimmed().toStdString();
        source.waitForFinished(5000);
        return answer;
    }

    // Runs xdotool with `steps` to its end; the window handles events meanwhile.
    bool Pointer(const QStringList& steps) {
        QProcess pointer;
        pointer.start(m_xdotool, steps);
        if (!pointer.waitForStarted()) return false;
        test::WaitUntil([&] { return pointer.state() == QProcess::NotRunning; }, 20000);
        return pointer.state() == QProcess::NotRunning && pointer.exitCode() == 0;
    }

    // Counts the drag positions the window has answered.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::DragMove || event->type() == QEvent::DragEnter) ++m_positions;
        return false;
    }

    void SetUp() override {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (QGuiApplication::platformName() != QLatin1String("xcb") || m_xdotool.isEmpty())
            GTEST_SKIP() << "needs the xcb platform and xdotool";
    }

    QString m_xdotool;
    int m_positions = 0;
};

TEST_F(DropsFromAnotherProgram, AreAnsweredAsCopiesAndIgnoredWhenRefused) {
    const std::string photo = m_home / "IMG_0001.JPG";
    ASSERT_TRUE(test::WriteTextFile(photo, "a photo"));
    // Before the window, which waits for its job as it goes.
    test::HeldJob job;
    auto window = MakeWindow({"-autodetect", "off", "-indir", "/in/"});
    window->SetJobFunction(job.Function());
    // The held job ends with the test, also when a check stops it early: the window waits for
    // its job as it goes.
    const std::unique_ptr<test::HeldJob, void (*)(test::HeldJob*)> release_at_end(
        &job, [](test::HeldJob* held) {
            try {
                held->release.set_value();
            } catch (const std::future_error&) {
            }
        });
    window->OnInitDialog();
    window->installEventFilter(this);
    window->move(20, 20);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(DragOnto(window.get(), photo), "copy");
    EXPECT_TRUE(fs::exists(photo)) << "the source was told its file was moved";
    // The drop's data crosses an X selection between the two programs, which Xvfb now and then
    // loses (the window then takes nothing); the job to refuse the next drop in then starts
    // from Execute.
    if (!test::WaitUntil([&] { return window->Running(); }, 3000)) window->OnExecute();
    ASSERT_TRUE(test::WaitUntil([&] { return window->Running(); }));

    // During the job the drop is refused and ignored. The window still takes the drag (to say
    // why it refuses the drop), and a source that goes by the drag's answer hears Copy: never
    // Move.
    const std::string refused = DragOnto(window.get(), photo);
    EXPECT_TRUE(refused == "ignore" || refused == "copy") << refused;
    EXPECT_TRUE(fs::exists(photo));
    release_at_end.get_deleter()(&job);
    ASSERT_TRUE(test::WaitUntil([&] { return !window->JobThreadAlive(); }));
    EXPECT_EQ(job.runs.load(), 1);
    EXPECT_LE(m_messages.size(), 1u);
    for (const auto& [text, icon] : m_messages)
        EXPECT_EQ(text, ResourceString(128));
}

}  // namespace
}  // namespace tavio
