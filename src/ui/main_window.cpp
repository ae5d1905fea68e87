#include "ui/main_window.h"

#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QUrl>

#include "app/command_line.h"
#include "naming/naming_preview.h"
#include "naming/normalize.h"
#include "platform/local_time.h"
#include "progress/progress_panel.h"
#include "progress/scene_view.h"
#include "resources/normal_layout.h"
#include "resources/resource_library.h"
#include "sources/card_list.h"
#include "sources/system_card_ejector.h"
#include "ui/confirm_list.h"
#include "ui/context_menu.h"
#include "ui/control_exchange.h"
#include "ui/control_states.h"
#include "ui/dialog_builder.h"
#include "ui/failure_box.h"
#include "ui/job_display.h"
#include "ui/job_runner.h"
#include "ui/main_timers.h"

namespace tavio {

namespace {

QString Text(int id) {
    return QString::fromStdString(ResourceString(id));
}

// Made on the first call and kept until the program ends, so the plain pointer in m_ejector needs
// no owner.
SystemCardEjector& SystemEjector() {
    static SystemCardEjector ejector;
    return ejector;
}

}  // namespace

CTavioDlg::CTavioDlg(const MainWindowStart& start, QWidget* parent)
    : QDialog(parent),
      m_start(start),
      m_settings(DefaultJobSettings(ReadMachineFolders())),
      m_sampleTime(CurrentTime()) {
    m_messageBox = [this](const QString& text, MessageIcon icon) {
        ShowTavioBox(this, text, icon);
    };
    m_runDialog = [](QDialog& dialog) { return dialog.exec(); };
    m_cardListFunction = [](std::string& carddir, bool whole_card) {
        tavio::RefreshCardList(carddir, whole_card);
    };
    m_failureBox = [this](const QString& text, MessageIcon icon, const QString& details) {
        ShowTavioBox(this, text, icon, details);
    };
    m_colourPicker = [](QWidget* parent, const QColor& current) {
        return QColorDialog::getColor(current, parent);
    };
    m_ejector = &SystemEjector();
    m_display = std::make_unique<JobDisplay>(*this);
    m_job = std::make_unique<JobRunner>(*m_display, m_start.cancel,
                                        [this](const JobOutcome& outcome) { OnJobEnded(outcome); });

    // 1. The dialog from its template, and its controls found once.
    if (!PopulateDialog(*this, m_start.resources, 102)) {
        m_constructionError = "the layout has no main window (dialog 102)";
        return;
    }
    const auto controls = ResolveMainControls(this, &m_constructionError);
    if (!controls) {
        m_constructionError = "the main window's layout does not fit: " + m_constructionError;
        return;
    }
    m_c = *controls;
    m_controlsResolved = true;
    setWindowTitle(QStringLiteral("Tavio"));
    m_c.padSwatch->installEventFilter(this);
    ConnectCommands();
}

CTavioDlg::~CTavioDlg() {
    // The window cannot end during a job; should it be destroyed anyway, the job is cancelled
    // and run out without touching the window, while everything else of it still stands.
    m_job.reset();
}

void CTavioDlg::OnInitDialog() {
    // 2. The program's commands in the context menu (the system menu's entries).
    ExtendSystemMenu();
    // 3. The accelerators, always those of the program itself.
    LoadAccelerators();
    // 4. Icon 128 for the window.
    const QImage icon = ResourceImage(m_start.resources, 128);
    if (!icon.isNull()) setWindowIcon(QPixmap::fromImage(icon));
    // 5.
    m_carddir.clear();
    // 6. The settings, shown in the controls.
    std::vector<std::string> warnings;
    m_settings =
        LoadSettings(m_start.settings_file, DefaultJobSettings(ReadMachineFolders()), &warnings);
    WriteControls();
    for (const std::string& warning : warnings)
        ShowMessageBox(QString::fromStdString(warning), MessageIcon::kWarning);
    // 7. The start counted.
    CountProgramStart(m_settings, CurrentTime());
    // 8. The command line, over the settings for this run.
    if (!ApplyCommandLine()) m_autoExec = false;
    // 9. The cards.
    if (m_settings.b_auto_detect) {
        RefreshCardList();
        ShowCardList();
    }
    // 10. The drawing surfaces of the progress panel.
    m_panels.MakeDrawingSurfaces(this, m_c, m_start.resources);
    // 11.
    UpdateControlStates();
    // 12. The 3D scene.
    InitScene();
    // 13. The window timers.
    RestartTimers();
    // 14. The confirmation and naming-rules windows, hidden.
    CreateModelessWindows();
    // 15.
    SetStatusText(Text(107));
    // 16.
    CreateToolTips();
    // 17. A job the command line asked for, with the window already in view.
    if (m_autoExec) {
        showNormal();
        repaint();
        OnExecute();
    }
    // 18.
    m_panels.ShowSceneCaption("TAVIO");
    // 19. The focus stays where the platform puts it.
}

void CTavioDlg::InitScene() {
    m_panels.InitScene(m_c.scene, m_settings.m_glPicture != 0,
                       m_settings.b_auto_detect ? m_carddir : m_settings.indir);
    // A click on the scene aims the camera at the sources.
    connect(Scene(), &CglType::clicked, this, [this] {
        Scene()->AimAtSources(m_settings.b_auto_detect ? m_carddir : m_settings.indir);
    });
}

void CTavioDlg::RestartTimers() {
    if (!m_timers) m_timers = std::make_unique<MainTimers>(*this, m_start.timer_clock);
    m_timers->Restart();
}

WindowTimers* CTavioDlg::Timers() const {
    return m_timers ? &m_timers->Timers() : nullptr;
}

void CTavioDlg::RequestAutoQuit() {
    if (m_timers) m_timers->StartAutoQuit();
}

bool CTavioDlg::NewCardPresent() {
    return IsNewCardPresent(m_carddir, m_lastcarddir);
}

void CTavioDlg::ReadControls() {
    tavio::ReadControls(m_c, m_settings, m_carddir, &m_typed);
}

void CTavioDlg::WriteControls() {
    tavio::WriteControls(m_c, m_settings, m_carddir);
}

// Takes its facts from the controls as they stand, not from the settings, so an edit counts before
// ReadControls has run. The thumbnail method is the exception and comes from m_settings. Call it
// after any change of m_running.
void CTavioDlg::UpdateControlStates() {
    ControlFacts facts;
    facts.running = m_running;
    facts.thumbnails = m_c.thumbnails->isChecked();
    facts.videoFolder = m_c.videoFolder->isChecked();
    facts.autoDetect = m_c.autoDetect->isChecked();
    facts.manualDetect = m_c.manualDetect->isChecked();
    facts.thumbMethod = m_settings.thumb_method;
    facts.cardListEmpty = m_c.cardList->toPlainText().isEmpty();
    ApplyControlStates(this, facts);
    // The menu is null until step 2. Each entry carries its command number as data; separators are
    // passed over.
    if (m_systemMenu)
        for (QAction* action : m_systemMenu->actions())
            if (!action->isSeparator())
                action->setEnabled(IsMenuCommandEnabled(action->data().toInt(), m_running));
    UpdateEjectButton();
}

void CTavioDlg::UpdateEjectButton() {
    // Read off the controls, as the user has set them; the settings follow when they are read.
    m_c.eject->setEnabled(!m_running && m_c.autoDetect->isChecked() &&
                          !m_c.cardList->toPlainText().isEmpty());
}

void CTavioDlg::RefreshCardList() {
    m_cardListFunction(m_carddir, m_settings.m_CHECK_OTHERTHANDCIM != 0);
}

void CTavioDlg::ShowCardList() {
    m_c.cardList->setPlainText(QString::fromStdString(m_carddir));
    UpdateEjectButton();
    SceneSources(m_carddir);
}

// No arguments count as success. On failure the controls are not rewritten, and OnInitDialog
// clears m_autoExec so that no job starts by itself.
bool CTavioDlg::ApplyCommandLine() {
    if (m_start.arguments.empty()) return true;
    const bool ok = tavio::ApplyCommandLine(
        m_start.arguments, m_settings, m_autoExec, [this](const std::string& text) {
            ShowMessageBox(QString::fromStdString(text), MessageIcon::kWarning);
        });
    if (ok) WriteControls();
    return ok;
}

// Folder and pattern come from the edit fields, so the preview follows text that has not reached
// the settings yet. The sample holds the time the window was constructed and the time now.
void CTavioDlg::ShowNamingPreview(bool thumbnails) {
    const NamingSample sample{m_sampleTime, CurrentTime(), m_settings.m_counter_byday};
    const QLineEdit* folder = thumbnails ? m_c.thumbFolder : m_c.outputFolders;
    const QLineEdit* pattern = thumbnails ? m_c.thumbNaming : m_c.naming;
    SetStatusText(QString::fromStdString(NamingPreviewText(thumbnails, folder->text().toStdString(),
                                                           pattern->text().toStdString(), sample)));
}

void CTavioDlg::ShowFromAnotherStart() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
}

void CTavioDlg::SetDisplayTarget(JobObserver* target) {
    m_job->SetDisplayTarget(target);
}

void CTavioDlg::SetJobFunction(JobFunction f) {
    m_job->SetJobFunction(std::move(f));
}

bool CTavioDlg::JobThreadAlive() const {
    return m_job->ThreadAlive();
}

CCofirmDialog* CTavioDlg::ConfirmList() const {
    return m_job->ConfirmList();
}

// Returns the window's own display even when another target is set.
JobObserver& CTavioDlg::Display() {
    return *m_display;
}

void CTavioDlg::ShowMessageBox(const QString& text, MessageIcon icon) {
    if (m_messageBox) m_messageBox(text, icon);
}

// StartJob empties m_failures and AddJobFailure fills it, so the details box appears only when the
// current job reported something.
void CTavioDlg::ShowJobEndMessage(const QString& text, MessageIcon icon) {
    if (m_failures.empty()) {
        ShowMessageBox(text, icon);
        return;
    }
    if (m_failureBox) m_failureBox(text, icon, FailureDetails(m_failures));
}

void CTavioDlg::SetStatusText(const QString& text) {
    m_c.status->setText(text);
}

void CTavioDlg::SetCountText(const QString& text) {
    m_c.countText->setText(text);
}

// Runs once in the window's life. The controls are read first, so m_settings holds the latest
// edits when it is passed on.
void CTavioDlg::SaveCounters() {
    if (m_countersSaved) return;
    m_countersSaved = true;
    ReadControls();
    tavio::SaveCounters(m_start.settings_file, m_settings);
}

void CTavioDlg::done(int result) {
    // Every way of closing (button 1, the close box, Alt+F4, Escape) ends here.
    if (m_running) {
        ShowMessageBox(Text(130), MessageIcon::kError);
        return;
    }
    if (JobThreadAlive()) {
        // The job has left its running state but its thread is finishing: end with it.
        m_closeWhenJobEnds = true;
        return;
    }
    SaveCounters();
    QDialog::done(result);
}

bool CTavioDlg::event(QEvent* event) {
    // The platform's context-help request is answered as handled and does nothing else.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::QueryWhatsThis) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

bool CTavioDlg::eventFilter(QObject* watched, QEvent* event) {
    // QPainter may draw on a widget only during its paint event, hence the call from this filter.
    // The event then goes on to the control as usual.
    if (watched == m_c.padSwatch && event->type() == QEvent::Paint) PaintSwatch();
    return QDialog::eventFilter(watched, event);
}

void CTavioDlg::PaintSwatch() {
    // The padding colour shows only for the method that pads; grey otherwise.
    QColor fill(192, 192, 192);
    if (m_settings.thumb_method == 2) {
        // The colour is packed with red in the lowest byte: 0xFF8000 gives red 0, green 128 and
        // blue 255.
        const auto pad = static_cast<unsigned>(m_settings.thumbpad);
        fill = QColor(pad & 0xFF, (pad >> 8) & 0xFF, (pad >> 16) & 0xFF);
    }
    QPainter painter(m_c.padSwatch);
    painter.fillRect(m_c.padSwatch->rect(), fill);
}

// Drops are taken as copies, whatever the source proposes: a source told that its files were
// moved may delete them (a file manager's Shift-drag, or its default within one disk).
void CTavioDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CTavioDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CTavioDlg::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    event->setDropAction(Qt::CopyAction);
    // A refused drop (none of its items is a file, or a job runs) is ignored: the source keeps
    // its files as they are.
    if (paths.empty() || !(event->possibleActions() & Qt::CopyAction) || !OnDrop(paths)) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->accept();
}

void CTavioDlg::CreateToolTips() {
    // Lets the tips appear while the window is inactive too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    m_c.namingHelp->setToolTip(Text(148));
    m_c.thumbNamingHelp->setToolTip(Text(148));
}

// Reads the program's built-in table, not m_start.resources, so another layout cannot change the
// keys. Only F1 without modifiers becomes a shortcut; other entries are skipped.
void CTavioDlg::LoadAccelerators() {
    const TavioResourceTable& own = NormalLayoutResources();
    for (int i = 0; i < own.accelerator_count; ++i) {
        const TavioAccelerator& a = own.accelerators[i];
        if (a.key != TAVIO_KEY_F1 || a.modifiers != 0) continue;
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), this);
        const int command = a.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { RunCommand(command); });
    }
}

// Menu entries and the F1 shortcut both end in RunCommand. UpdateControlStates uses m_systemMenu
// to grey the entries.
void CTavioDlg::ExtendSystemMenu() {
    m_contextMenu = new ContextMenu(this, m_start.resources, m_settings,
                                    [this](int command) { RunCommand(command); });
    m_systemMenu = m_contextMenu->Menu();
}

}  // namespace tavio
