#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/resource_library.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace tavio::test {

// Processes events until `done` holds or `ms` milliseconds have passed; answers `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A job that holds its worker until the test releases it, then ends as a job does.
struct HeldJob {
    std::promise<void> release;
    std::shared_future<void> released{release.get_future().share()};
    std::atomic<int> runs{0};

    // A test that stops at a failed assertion never releases the job, and the window's
    // destructor runs its job out: release it here (declared after the window, it goes first),
    // so that a failure is reported instead of hanging the test program.
    ~HeldJob() {
        try {
            release.set_value();
        } catch (const std::future_error&) {
            // released by the test already
        }
    }

    CTavioDlg::JobFunction Function() {
        return [this](JobSettings, const JobContext& context) {
            ++runs;
            released.wait();
            context.observer->SetRunning(false);
            context.observer->UpdateControlStates();
            return JobOutcome{};
        };
    }
};

// A main window on private HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR folders, whose message
// boxes (failure boxes too) are recorded instead of shown and whose card list is what the test
// says.
class MainWindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<CTavioDlg> MakeWindow(std::vector<std::string> arguments = {},
                                          const ResourceSet* set = nullptr) {
        MainWindowStart start{set ? *set : AppResources().module.Set(), SettingsFile(),
                              std::move(arguments), &m_cancel};
        start.timer_clock = m_timerClock;
        auto window = std::make_unique<CTavioDlg>(start);
        EXPECT_TRUE(window->Valid()) << window->ConstructionError();
        window->SetMessageBox([this](const QString& text, MessageIcon icon) {
            m_messages.emplace_back(text.toStdString(), icon);
        });
        window->SetFailureBox(
            [this](const QString& text, MessageIcon icon, const QString& details) {
                m_messages.emplace_back(text.toStdString(), icon);
                m_failureDetails.push_back(details.toStdString());
            });
        window->SetCardListFunction([this](std::string& carddir, bool) { carddir = m_cards; });
        return window;
    }

    std::string SettingsFile() const { return m_home / "config/zuv/Tavio/Tavio.ini"; }
    // Writes the settings file the window will load.
    void WriteSettings(const std::string& ini);

    TempFolder m_home;
    ScopedEnvironment m_homeVar{"HOME", m_home.path().string()};
    ScopedEnvironment m_configVar{"XDG_CONFIG_HOME", m_home / "config"};
    ScopedEnvironment m_runtimeVar{"XDG_RUNTIME_DIR", m_home.path().string()};
    std::atomic<bool> m_cancel{false};
    TimerClock* m_timerClock = nullptr;  // the windows' timers; null: Qt's
    std::string m_cards;                 // what card detection finds
    std::vector<std::pair<std::string, MessageIcon>> m_messages;
    std::vector<std::string> m_failureDetails;  // of each final message with failures
};

}  // namespace tavio::test
