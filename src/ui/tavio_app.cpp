#include "ui/tavio_app.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/settings.h"
#include "platform/environment.h"
#include "platform/folders.h"
#include "resources/resource_library.h"
#include "ui/dialog_fonts.h"
#include "ui/instance_channel.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

namespace tavio {

namespace {

// How long a second start waits for the first window to answer.
constexpr int kShowRequestTimeoutMs = 800;

// The command that opens each dialog TAVIO_SCREENSHOT_DIALOG may name.
int CommandOpening(int dialogId) {
    switch (dialogId) {
        case 100:
            return 16;
        case 103:
            return 32;
        case 153:
            return 81;
        case 154:
            return 1092;
        default:
            return 0;
    }
}

// Saves a picture of a dialog of the window once it is on screen.
void GrabLater(QWidget& dialog, const QString& file, std::function<void()> then) {
    QTimer::singleShot(500, &dialog, [&dialog, file, then] {
        if (!dialog.grab().save(file, "PNG"))
            std::fprintf(stderr, "tavio: cannot write %s\n", qPrintable(file));
        then();
    });
}

// TAVIO_SCREENSHOT=FILE.png saves a picture of the window: after the job when the command line
// started one, else once the window is shown. With -autoquit the window then ends (unless the
// auto-quit timers have ended it already). With TAVIO_SCREENSHOT_DIALOG=100, 103, 153 or 154
// the picture is of that dialog, opened by its command once the window is shown.
void ArmScreenshot(CTavioDlg& window) {
    const auto path = GetEnvironment("TAVIO_SCREENSHOT");
    if (!path || path->empty()) return;
    const QString file = QString::fromStdString(*path);
    const auto end = [&window] {
        if (window.Settings().b_autoquit) window.accept();
    };
    const int command =
        CommandOpening(std::atoi(GetEnvironment("TAVIO_SCREENSHOT_DIALOG").value_or("").c_str()));
    if (command != 0) {
        window.SetDialogRunner([file, end](QDialog& dialog) {
            GrabLater(dialog, file, [&dialog] { dialog.reject(); });
            const int result = dialog.exec();
            end();
            return result;
        });
        QTimer::singleShot(500, &window, [&window, command, file, end] {
            window.RunCommand(command);
            if (command == 1092 && window.NamingRulesWindow())
                GrabLater(*window.NamingRulesWindow(), file, end);
        });
        return;
    }
    auto take = [&window, file, end] {
        window.repaint();
        if (!window.Snapshot().save(file, "PNG"))
            std::fprintf(stderr, "tavio: cannot write %s\n", qPrintable(file));
        end();
    };
    if (window.JobThreadAlive())
        QObject::connect(&window, &CTavioDlg::jobEnded, &window, take, Qt::QueuedConnection);
    else
        QTimer::singleShot(500, &window, take);
}

}  // namespace

CTavioApp::CTavioApp() {
    // The 3D scene draws random numbers.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int CTavioApp::InitInstance(int& argc, char** argv) {
    const std::string settings_file = PrepareSettingsFile("Tavio.ini");
    m_miniSize = LoadWindowSize(settings_file);
    SelectResourceLayout(AppResources(), GetProgramFolder(), m_miniSize != 0);

    if (m_instanceMutex.Acquire() == InstanceLock::Result::kHeldElsewhere) {
        // Another Tavio (or tavio-cli) runs: bring its window forward if there is one yet.
        QCoreApplication core(argc, argv);
        InstanceChannel::AskToShow(InstanceChannel::SocketPath(), kShowRequestTimeoutMs, false);
        return 0;
    }

    QApplication qt(argc, argv);
    const std::vector<std::string> arguments = TokensFromArguments(argc, argv);
    RegisterDialogFontSubstitutions();
    const ResourceSet resources = AppResources().module.Set();
    if (const TavioDialog* main = resources.FindDialog(102)) UseDialogFontEverywhere(*main);
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations();
    MainWindowStart start{resources, settings_file, arguments, &m_cancel, &m_miniSize};
    CTavioDlg window(start);
    if (!window.Valid()) {
        std::fprintf(stderr, "tavio: %s\n", window.ConstructionError().c_str());
        return 1;
    }
    InstanceChannel channel;
    if (m_instanceMutex.Held())
        channel.Listen(InstanceChannel::SocketPath(), [&window] { window.ShowFromAnotherStart(); });
    window.OnInitDialog();
    ArmScreenshot(window);
    window.exec();
    m_instanceMutex.Release();
    return 0;
}

}  // namespace tavio
