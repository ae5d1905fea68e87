#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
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

// A main window on private HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR folders, whose message
// boxes are recorded instead of shown and whose card list is what the test says.
class MainWindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<CTavioDlg> MakeWindow(std::vector<std::string> arguments = {},
                                          const ResourceSet* set = nullptr) {
        MainWindowStart start{set ? *set : AppResources().module.Set(), SettingsFile(),
                              std::move(arguments), &m_cancel};
        auto window = std::make_unique<CTavioDlg>(start);
        EXPECT_TRUE(window->Valid()) << window->ConstructionError();
        window->SetMessageBox([this](const QString& text, MessageIcon icon) {
            m_messages.emplace_back(text.toStdString(), icon);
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
    std::string m_cards;  // what card detection finds
    std::vector<std::pair<std::string, MessageIcon>> m_messages;
};

}  // namespace tavio::test
