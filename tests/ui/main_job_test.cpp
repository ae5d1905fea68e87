// Copy jobs run from the main window on a sample card.

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <regex>

#include "engine/card_ejector.h"
#include "main_window_fixture.h"
#include "support/files.h"
#include "support/forwarding_observer.h"
#include "support/job_card.h"
#include "support/job_recorder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Every file below `root`, by relative path, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = test::ReadTextFile(entry.path());
    return files;
}

class MainJobTest : public test::MainWindowFixture {
protected:
    // The options of a job from `card` into `out`: manual sources, deletion on, no
    // confirmation, thumbnails.
    std::vector<std::string> JobOptions(const std::string& card, const std::string& out) const {
        return {"-autodetect",      "off",
                "-indir",           card + "/DCIM/",
                "-outdir",          out + "/%Y%m/",
                "-deleteorg",       "on",
                "-confirm",         "off",
                "-makethumbnails",  "on",
                "-thumbnailoutdir", out + "/thumbs/",
                "-autoquit",        "off",
                "-ow_addsn"};
    }
    // Videos go below `out` as well, the card is not ejected, no flying pictures.
    std::string Ini(const std::string& out) const {
        return "[ProgramData]\nvideo_dir=" + out + "/videos/\nb_eject=0\nm_glPicture=0\n";
    }
};

TEST_F(MainJobTest, AJobFromTheWindowLandsFilesAsTavioCliDoes) {
    const std::string card = m_home / "card", out = m_home / "out";
    ASSERT_TRUE(test::MakeSampleCard(card));
    WriteSettings(Ini(out));
    auto window = MakeWindow(JobOptions(card, out));

    // At every file the worker has the window's thread run a call and waits for it: a window's
    // thread that waited for the worker would never run it.
    std::atomic<int> files{0}, answered{0};
    window->SetJobFunction([&](JobSettings settings, const JobContext& context) {
        test::ForwardingObserver probing({context.observer});
        probing.on_file = [&](const FileProgress&) {
            ++files;
            auto ran = std::make_shared<std::promise<void>>();
            QMetaObject::invokeMethod(
                window.get(), [ran] { ran->set_value(); }, Qt::QueuedConnection);
            if (ran->get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready)
                ++answered;
        };
        JobContext probed = context;
        probed.observer = &probing;
        return CopyJobThread(settings, probed);
    });
    window->OnInitDialog();
    window->show();
    window->Controls().execute->click();
    ASSERT_TRUE(window->Running());
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }, 120000));

    // The window's thread carried the calls out while the worker copied.
    EXPECT_EQ(files, 7);
    EXPECT_EQ(answered, files.load());

    const MainControls& c = window->Controls();
    const std::string status = c.status->text().toStdString();
    EXPECT_EQ(
        status.rfind("終了しました\n正常7個 元ファイル削除7個 サムネイル6個 回転0個 エラー0個\n"
                     "コピー終了 ",
                     0),
        0u)
        << status;
    EXPECT_EQ(c.countText->text(), "   7/\n   7");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first.rfind("終了しました(", 0), 0u);
    EXPECT_EQ(m_messages[0].second, MessageIcon::kInformation);
    EXPECT_FALSE(window->Running());
    EXPECT_TRUE(c.execute->isEnabled());
    EXPECT_FALSE(c.cancel->isEnabled());

    // Another job can follow: with nothing left on the card it copies nothing.
    m_messages.clear();
    c.execute->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }, 60000));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, ResourceString(122));
    EXPECT_EQ(m_messages[0].second, MessageIcon::kWarning);

    // The same card through tavio-cli, on settings of its own.
    const std::string cliCard = m_home / "cli-card", cliOut = m_home / "cli-out";
    ASSERT_TRUE(test::MakeSampleCard(cliCard));
    const std::string cliConfig = m_home / "cli-config";
    fs::create_directories(cliConfig + "/zuv/Tavio");
    std::ofstream(cliConfig + "/zuv/Tavio/Tavio.ini") << Ini(cliOut);
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(cliConfig));
    cli.setProcessEnvironment(env);
    QStringList args;
    for (const std::string& a : JobOptions(cliCard, cliOut))
        args << QString::fromStdString(a);
    cli.start(TAVIO_CLI, args);
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const auto landed = Tree(out);
    EXPECT_EQ(landed.size(), 13u);  // 6 photos, 6 thumbnails, 1 video
    EXPECT_EQ(landed, Tree(cliOut));
    EXPECT_TRUE(Tree(card + "/DCIM").empty());
    EXPECT_TRUE(Tree(cliCard + "/DCIM").empty());
}

TEST_F(MainJobTest, TheFinalMessageHoldsTheWorkerUntilItIsDismissed) {
    const std::string card = m_home / "card", out = m_home / "out";
    ASSERT_TRUE(test::MakeSampleCard(card, 1, 0));
    WriteSettings(Ini(out));
    auto window = MakeWindow(JobOptions(card, out));
    std::atomic<bool> workerPastMessage{false};
    window->SetJobFunction([&](JobSettings settings, const JobContext& context) {
        struct Watch : test::ForwardingObserver {
            using ForwardingObserver::ForwardingObserver;
            std::atomic<bool>* past = nullptr;
            void ShowFinalMessage(const std::string& t, MessageIcon i) override {
                ForwardingObserver::ShowFinalMessage(t, i);
                *past = true;
            }
        } watch({context.observer});
        watch.past = &workerPastMessage;
        JobContext watched = context;
        watched.observer = &watch;
        return CopyJobThread(settings, watched);
    });
    bool heldWhileShown = false, runningWhileShown = false;
    window->SetMessageBox([&](const QString&, MessageIcon) {
        // The box is up: give the worker time it would use if it were not waiting.
        WaitUntil([&] { return workerPastMessage.load(); }, 300);
        heldWhileShown = !workerPastMessage.load();
        runningWhileShown = window->Running();
    });
    window->OnInitDialog();
    window->Controls().execute->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }, 60000));
    EXPECT_TRUE(heldWhileShown);
    EXPECT_TRUE(runningWhileShown);  // closing stays refused while the message is up
    EXPECT_TRUE(workerPastMessage.load());
}

// Times in status texts and messages differ from run to run.
std::vector<std::string> WithoutTimes(std::vector<std::string> lines) {
    static const std::regex time(R"(\d+:\d\d:\d\d)");
    for (std::string& line : lines)
        line = std::regex_replace(line, time, "h:mm:ss");
    return lines;
}

TEST_F(MainJobTest, TheWindowReceivesTheJobsEffectsInTheirOrder) {
    const std::string card = m_home / "card", out = m_home / "out";
    ASSERT_TRUE(test::MakeSampleCard(card));
    WriteSettings(Ini(out));
    auto window = MakeWindow(JobOptions(card, out));

    // What the window's side receives, recorded in the order it carries it out.
    test::JobRecorder received;
    test::ForwardingObserver tee({&received, &window->Display()});
    window->SetDisplayTarget(&tee);
    std::optional<JobSettings> snapshot;
    std::optional<JobContext> seen;
    window->SetJobFunction([&](JobSettings settings, const JobContext& context) {
        snapshot = settings;
        seen = context;
        return CopyJobThread(settings, context);
    });
    window->OnInitDialog();
    window->Controls().execute->click();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }, 60000));
    ASSERT_TRUE(snapshot && seen);

    // The same job again with the tests' recording observer, on a card made afresh.
    fs::remove_all(out);
    fs::remove_all(card);
    ASSERT_TRUE(test::MakeSampleCard(card));
    test::JobRecorder direct;
    std::atomic<bool> cancel{false};
    JobContext context = *seen;
    context.observer = &direct;
    context.cancel = &cancel;
    CopyJobThread(*snapshot, context);

    const auto lines = WithoutTimes(received.Lines());
    EXPECT_GT(lines.size(), 50u);
    EXPECT_EQ(lines, WithoutTimes(direct.Lines()));
}

}  // namespace
}  // namespace tavio
