#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "engine/job_observer.h"
#include "resources/resource_set.h"
#include "ui/main_controls.h"
#include "ui/main_panels.h"

class QMenu;

// The main window, and the one place that says how its threads meet.
//
// Two threads. The window's thread (Qt's main thread) owns every widget, the window's Job
// settings record, the progress panel, the scene, the timers and the modeless windows; no
// other thread touches any of them, so none of them has a lock or an atomic. A copy job runs
// on one worker thread (JobRunner). It is given values when it starts: its own copy of the
// settings, the sources and the strip's width. It never reads the window's state.
//
// What crosses:
// - Every effect of the job is a call of its JobObserver. The worker's observer is a
//   QueuedObserver: it posts each call, with copies of its values, to the window's thread,
//   where JobDisplay carries it out in the order the worker made it. Pictures for the strip
//   and the scene are decoded and resampled on the worker; the window's thread only draws them.
// - The worker waits for the window's thread in three calls only: ShowMessage and
//   ShowFinalMessage until the box is dismissed, ShowPlan until the plan is shown (the worker
//   then polls the answer of the confirmation list, an atomic).
// - The window asks the job to stop through the application's cancel flag (an atomic).
// - The card ejector is used by the job on its thread, and by the window (button 1041) only
//   while no job runs.
// - The job's end is posted like its other calls: the window's thread then joins the thread,
//   which has already returned, and applies the outcome.
//
// The window's thread never waits for the worker and shares no lock with it. It does not hand
// its own drawing to helper threads either where it can help it (the strip converts its
// pictures itself rather than have Qt's thread pool do it). Only the destructor of a window
// destroyed during a job waits, carrying calls out until the cancelled job has run to its end.
//
// Where things are: this shell holds the settings and the card list and dispatches the
// commands (main_commands.cpp, main_dialogs.cpp, main_modeless.cpp); the job is a JobRunner
// (job_runner.h), the displays are MainPanels (main_panels.h), the timers are MainTimers
// (main_timers.h), and JobDisplay (job_display.h) is what each job call does to the window.

namespace tavio {

class CCofirmDialog;
class CglType;
class ContextMenu;
class JobDisplay;
class JobRunner;
class MainTimers;
class ProgressPanel;
class TimerClock;
class WindowTimers;

// What the application hands the main window when it makes it.
struct MainWindowStart {
    ResourceSet resources;                // the current resource module (its layout)
    std::string settings_file;            // Tavio.ini, fixed at start
    std::vector<std::string> arguments;   // the command line, one token per argument
    std::atomic<bool>* cancel = nullptr;  // the application's m_cancel
    int* mini_size = nullptr;             // the application's m_miniSize (bMiniSize)
    TimerClock* timer_clock = nullptr;    // the timers' clock; null: Qt's timers
};

// The main window (dialog 102): the one Job settings record shown in its controls, the card
// list and the job's state, with its job, displays and timers as parts of its own.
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
    // Files and folders dropped on the window: a job on them (refused while one runs). False
    // when refused.
    bool OnDrop(const std::vector<std::string>& paths);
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
    bool JobThreadAlive() const;
    std::int64_t SampleTime() const { return m_sampleTime; }
    QMenu* SystemMenu() const { return m_systemMenu; }
    // The failures the last job reported, in order.
    const std::vector<JobFailure>& JobFailures() const { return m_failures; }
    CCofirmDialog* ConfirmList() const;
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
    void SetJobFunction(JobFunction f);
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

    // The displays: the progress panel and the scene (null before steps 10 and 12).
    MainPanels& Panels() { return m_panels; }
    ProgressPanel* Panel() const { return m_panels.Panel(); }
    CglType* Scene() const { return m_panels.Scene(); }
    // A picture of the window as shown, the scene's own surface included.
    QImage Snapshot() { return m_panels.Snapshot(this); }
    // The window timers (null before step 13).
    WindowTimers* Timers() const;
    void RequestAutoQuit();
    // IsNewCardPresent(carddir, lastcarddir): the new-card test of the automatic start.
    bool NewCardPresent();

signals:
    // A job's worker thread has ended and been joined; its outcome is applied.
    void jobEnded();

protected:
    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void InitScene();      // step 12
    void RestartTimers();  // step 13 and after the options
    void SceneSources(const std::string& sources) { m_panels.SetSceneSources(sources); }
    void OnJobEnded(const JobOutcome& outcome);
    void ConnectCommands();
    void ExtendSystemMenu();
    void LoadAccelerators();
    void CreateModelessWindows();
    void CreateToolTips();
    void PaintSwatch();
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
    // The settings as the controls held them at the last reading, before their cleaning: the
    // start check quotes a folder in the user's words, without the "/" the cleaning adds.
    JobSettings m_typed;
    std::int64_t m_sampleTime = 0;
    std::string m_carddir;
    std::string m_lastcarddir;
    bool m_running = false;
    bool m_autoExec = false;
    std::vector<std::string> m_dropped;
    int m_droppedCount = 0;
    std::vector<JobFailure> m_failures;
    bool m_closeWhenJobEnds = false;
    bool m_countersSaved = false;

    QMenu* m_systemMenu = nullptr;  // the context menu's entries
    ContextMenu* m_contextMenu = nullptr;
    std::unique_ptr<QDialog> m_namingRulesWindow;
    DialogRunner m_runDialog;

    MessageBoxFunction m_messageBox;
    FailureBoxFunction m_failureBox;
    CardListFunction m_cardListFunction;
    ColourPicker m_colourPicker;
    CardEjector* m_ejector = nullptr;
    std::unique_ptr<JobDisplay> m_display;
    MainPanels m_panels;
    std::unique_ptr<MainTimers> m_timers;
    std::unique_ptr<JobRunner> m_job;
};

}  // namespace tavio
