#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "engine/job_observer.h"
#include "resources/resource_set.h"
#include "ui/main_controls.h"

class QMenu;

namespace tavio {

class CCofirmDialog;
class CglType;
class ContextMenu;
class JobDisplay;
class ProgressPanel;
class QueuedObserver;
class TimerHost;
class WindowTimers;

// What the application hands the main window when it makes it.
struct MainWindowStart {
    ResourceSet resources;                // the current resource module (its layout)
    std::string settings_file;            // Tavio.ini, fixed at start
    std::vector<std::string> arguments;   // the command line, one token per argument
    std::atomic<bool>* cancel = nullptr;  // the application's m_cancel
    int* mini_size = nullptr;             // the application's m_miniSize (bMiniSize)
};

// The main window (dialog 102): the one Job settings record shown in its controls, the card
// list, the job's state, and a copy job run on a worker thread. Its commands, timers, panels
// and scene live in files of their own; this file is the dialog shell.
class CTavioDlg : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog from template 102 and resolves its controls. Valid() is false when the
    // template or one of its controls is missing (ConstructionError says which).
    explicit CTavioDlg(const MainWindowStart& start, QWidget* parent = nullptr);
    ~CTavioDlg() override;

    bool Valid() const { return m_controlsResolved; }
    const std::string& ConstructionError() const { return m_constructionError; }

    // The initialisation steps, in their order; the last may start a job.
    void OnInitDialog();

    // Settings <-> controls, and the enabling of the controls.
    void ReadControls();
    void WriteControls();
    void UpdateControlStates();
    void UpdateEjectButton();
    void ShowCardList();
    void RefreshCardList();
    bool ApplyCommandLine();
    void ShowNamingPreview(bool thumbnails);

    // Commands (main_commands.cpp). RunCommand dispatches a control or menu number.
    void RunCommand(int command);
    void OnExecute();
    void StartJob();
    void OnCancelJob();
    void OnHelp();
    // The options dialog, the About box, the window-size dialog and Tavio's own help page of
    // menu entry 82 (main_dialogs.cpp).
    void OnOptions();
    void OnAbout();
    void OnWindowSize();
    void OnWebPage();
    void OnSaveSettings();
    // Files and folders dropped on the window: a job on them (refused while one runs).
    void OnDrop(const std::vector<std::string>& paths);
    void OnEject();
    void OnAddSource();
    void OnClearSource();
    void OnChooseOutput();
    void OnChooseThumbFolder();
    void OnOverwriteWarning();
    void OnPaddingColour();
    // Naming help (1092, 1093): the naming-rules window with string 147, from its top.
    void ShowNamingRules();

    // Brings the window forward for a second start: shown normally, restored when minimised,
    // raised and activated as far as the window manager allows.
    void ShowFromAnotherStart();

    // State, for the commands, timers and tests.
    const MainControls& Controls() const { return m_c; }
    JobSettings& Settings() { return m_settings; }
    const JobSettings& Settings() const { return m_settings; }
    const std::string& CardDir() const { return m_carddir; }
    bool Running() const { return m_running; }
    bool AutoExec() const { return m_autoExec; }
    bool JobThreadAlive() const { return m_worker.joinable(); }
    std::int64_t SampleTime() const { return m_sampleTime; }
    QMenu* SystemMenu() const { return m_systemMenu; }
    // The failures the last job reported, in order.
    const std::vector<JobFailure>& JobFailures() const { return m_failures; }
    CCofirmDialog* ConfirmList() const { return m_confirmList.get(); }
    QDialog* NamingRulesWindow() const { return m_namingRulesWindow.get(); }
    // Runs a modal dialog of the window and answers its result (tests answer it themselves).
    using DialogRunner = std::function<int(QDialog&)>;
    void SetDialogRunner(DialogRunner f) { m_runDialog = std::move(f); }

    // Seams. A message box captioned "Tavio" with an OK button (tests record instead of
    // waiting for a person); the job the worker runs; the card list's source; where the
    // window's side of the job observer sends what it carries out (tests put a tee here).
    using MessageBoxFunction = std::function<void(const QString& text, MessageIcon icon)>;
    void SetMessageBox(MessageBoxFunction f) { m_messageBox = std::move(f); }
    using JobFunction = std::function<JobOutcome(JobSettings settings, const JobContext&)>;
    void SetJobFunction(JobFunction f) { m_jobFunction = std::move(f); }
    using CardListFunction = std::function<void(std::string& carddir, bool whole_card)>;
    void SetCardListFunction(CardListFunction f) { m_cardListFunction = std::move(f); }
    void SetDisplayTarget(JobObserver* target);
    JobObserver& Display();
    void SetCardEjector(CardEjector* ejector) { m_ejector = ejector; }
    // The colour dialog of the padding colour: the colour chosen, or an invalid one.
    using ColourPicker = std::function<QColor(QWidget* parent, const QColor& current)>;
    void SetColourPicker(ColourPicker f) { m_colourPicker = std::move(f); }

    // The final message of a job with the failures in its details area, through the seam.
    using FailureBoxFunction =
        std::function<void(const QString& text, MessageIcon icon, const QString& details)>;
    void SetFailureBox(FailureBoxFunction f) { m_failureBox = std::move(f); }

    // Shows a message box through the seam.
    void ShowMessageBox(const QString& text, MessageIcon icon);
    // A job's final message: a plain box, or with the failures of the job when it met any.
    void ShowJobEndMessage(const QString& text, MessageIcon icon);

    // The job's effects carried out on this thread (job_display.cpp calls these).
    void SetStatusText(const QString& text);
    void SetCountText(const QString& text);
    void SetRunning(bool running) { m_running = running; }
    void AddJobFailure(const JobFailure& failure) { m_failures.push_back(failure); }
    void ShowPlan(const std::vector<PlanRow>& plan);
    void HidePlan();

    // Hooks of the progress panel, the scene and the timers, in their initialisation steps.
    void MakeDrawingSurfaces();  // step 10
    void InitScene();            // step 12
    void RestartTimers();        // step 13
    void ShowSceneCaption(const std::string& caption);
    void DrawSceneFrame();                            // timer 104 and painting
    CglType* Scene() const { return m_scene.get(); }  // null before step 12
    // A picture of the window as shown, the scene's own surface included.
    QImage Snapshot();
    void SetSceneSources(const std::string& sources);
    void ShowSceneClockLive();
    void RequestAutoQuit();
    // IsNewCardPresent(carddir, lastcarddir): the new-card test of the automatic start.
    bool NewCardPresent();
    // The progress panel's displays and the window timers (null before their steps ran).
    ProgressPanel* Panel() const { return m_panel.get(); }
    WindowTimers* Timers() const { return m_timers.get(); }

signals:
    // A job's worker thread has ended and been joined; its outcome is applied.
    void jobEnded();

protected:
    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ConnectCommands();
    void ExtendSystemMenu();
    void LoadAccelerators();
    void CreateModelessWindows();
    void CreateToolTips();
    void PaintSwatch();
    void OnJobThreadEnded(const JobOutcome& outcome);
    void OnLiveEdit(int control);
    void ChooseFolderSetting(int title, std::string& setting);
    void ReportHelpNotOpened(const std::string& error);
    void OnSourceMode(bool automatic);
    void OnThumbMethod(int index);
    void SaveCounters();

    MainWindowStart m_start;
    MainControls m_c{};
    bool m_controlsResolved = false;
    std::string m_constructionError;

    JobSettings m_settings;
    std::int64_t m_sampleTime = 0;
    std::string m_carddir;
    std::string m_lastcarddir;
    bool m_running = false;
    bool m_autoExec = false;
    std::vector<std::string> m_dropped;
    int m_droppedCount = 0;
    std::vector<JobFailure> m_failures;
    bool m_closeWhenJobEnds = false;
    bool m_destroying = false;
    bool m_countersSaved = false;

    QMenu* m_systemMenu = nullptr;  // the context menu's entries
    ContextMenu* m_contextMenu = nullptr;
    std::unique_ptr<CCofirmDialog> m_confirmList;
    std::unique_ptr<QDialog> m_namingRulesWindow;
    DialogRunner m_runDialog;

    MessageBoxFunction m_messageBox;
    FailureBoxFunction m_failureBox;
    JobFunction m_jobFunction;
    CardListFunction m_cardListFunction;
    ColourPicker m_colourPicker;
    CardEjector* m_ejector = nullptr;
    std::unique_ptr<JobDisplay> m_display;
    std::unique_ptr<CglType> m_scene;  // control 1048
    JobObserver* m_displayTarget = nullptr;
    std::unique_ptr<QueuedObserver> m_observer;
    std::unique_ptr<ProgressPanel> m_panel;
    std::unique_ptr<TimerHost> m_timerHost;
    std::unique_ptr<WindowTimers> m_timers;
    std::atomic<int> m_confirmAnswer{-1};
    std::thread m_worker;
    std::atomic<bool> m_workerDone{true};
};

}  // namespace tavio
