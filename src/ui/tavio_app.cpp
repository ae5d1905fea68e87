#include "ui/tavio_app.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/settings.h"
#include "platform/environment.h"
#include "platform/folders.h"
#include "resources/resource_library.h"
#include "ui/control_access.h"
#include "ui/dialog_fonts.h"
#include "ui/instance_channel.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/template_controls.h"

namespace tavio {

namespace {

// How long a second start waits for the first window to answer.
constexpr int kShowRequestTimeoutMs = 800;

// The command that opens each dialog TAVIO_SCREENSHOT_DIALOG may name: dialogs by their
// number, the folder pickers by their buttons' (1049, 1050); 0 for none.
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
        case 1049:
        case 1050:
            return dialogId;
        default:
            return 0;
    }
}

// Saves a picture of the first dialog or box other than the window that is shown for half a
// second (a box's failure list unfolded), then closes it and calls `then`.
void GrabFirstDialog(CTavioDlg& window, const QString& file, std::function<void()> then) {
    auto* poll = new QTimer(&window);
    auto shown = std::make_shared<QElapsedTimer>();
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, shown, file, then] {
        QDialog* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible() && qobject_cast<QDialog*>(w))
                open = qobject_cast<QDialog*>(w);
        if (!open) return;
        if (!shown->isValid()) {
            shown->start();
            // A box with a failure list shows it unfolded.
            if (auto* box = qobject_cast<QMessageBox*>(open); box && !box->detailedText().isEmpty())
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::ActionRole) b->click();
        }
        if (shown->elapsed() < 500) return;
        poll->stop();
        poll->deleteLater();
        if (!open->grab().save(file, "PNG"))
            std::fprintf(stderr, "tavio: cannot write %s\n", qPrintable(file));
        open->reject();
        QTimer::singleShot(0, &window, then);  // once the dialog's own loop has ended
    });
    poll->start(50);
}

// TAVIO_SCREENSHOT=FILE.png saves a picture of the window: after the job when the command line
// started one, else once the window is shown. With -autoquit the window then ends (unless the
// auto-quit timers have ended it already). With TAVIO_SCREENSHOT_DIALOG the picture is of a
// dialog of the window, opened once the window is shown: 100, 103, 153 or 154 by its command,
// 1049 or 1050 the folder picker of that button, 1095 the colour dialog of the swatch (when
// enabled); "box" waits for the first message box (the final message of a job the command line
// started, with its failures).
void ArmScreenshot(CTavioDlg& window) {
    const auto path = GetEnvironment("TAVIO_SCREENSHOT");
    if (!path || path->empty()) return;
    const QString file = QString::fromStdString(*path);
    const auto end = [&window] {
        if (window.Settings().b_autoquit) window.accept();
    };
    const std::string dialog = GetEnvironment("TAVIO_SCREENSHOT_DIALOG").value_or("");
    if (dialog == "box") {
        // The job goes on once the box is closed; the auto-quit timers end the window.
        GrabFirstDialog(window, file, [] {});
        return;
    }
    const int id = std::atoi(dialog.c_str());
    const int command = CommandOpening(id);
    if (command != 0 || id == 1095) {
        GrabFirstDialog(window, file, end);
        QTimer::singleShot(500, &window, [&window, command] {
            if (command != 0) {
                window.RunCommand(command);
            } else if (auto* swatch = FindControlAs<TemplateStatic>(&window, 1095)) {
                if (swatch->isEnabled()) emit swatch->clicked();
            }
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
    SelectResourceLayout(AppResources(), GetProgramFolder(), m_miniSize != 0, UserTextLanguage());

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
    const std::unique_ptr<QTranslator> qtTexts =
        InstallQtTranslations(resources.TextsAreJapanese());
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
