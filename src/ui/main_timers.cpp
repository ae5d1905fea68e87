// The main window's timers (101 to 106) and the automatic end after a job.

#include <QMetaObject>

#include "progress/progress_panel.h"
#include "sources/card_list.h"
#include "ui/main_window.h"
#include "ui/window_timers.h"

namespace tavio {

namespace {

// What each timer tick does to the main window.
class MainTimerHost : public TimerHost {
public:
    explicit MainTimerHost(CTavioDlg& window) : m_window(window) {}

    const JobSettings& TimerSettings() const override { return m_window.Settings(); }
    bool JobRunning() const override { return m_window.Running(); }
    void StripTick() override {
        if (ProgressPanel* panel = m_window.Panel()) panel->StripTick();
    }
    // The gauge has a running flag of its own, so the window's state is copied into it before each
    // tick. A tick that comes before step 10 has made the panel is dropped.
    void GaugeTick() override {
        ProgressPanel* panel = m_window.Panel();
        if (!panel) return;
        panel->Gauge().running = m_window.Running();
        panel->GaugeTick();
    }
    // The order matters: the refresh only rewrites m_carddir, and the second call carries that
    // text to the list, the eject button and the scene.
    void RefreshAndShowCards() override {
        m_window.RefreshCardList();
        m_window.ShowCardList();
    }
    bool NewCardPresent() override { return m_window.NewCardPresent(); }
    void DrawSceneFrame() override { m_window.DrawSceneFrame(); }
    void ShowCaption(const std::string& caption) override { m_window.ShowSceneCaption(caption); }
    void ShowNormalAndPaint() override {
        m_window.showNormal();
        m_window.repaint();
    }
    void Execute() override { m_window.OnExecute(); }
    void BringToFront() override {
        m_window.raise();
        m_window.activateWindow();
    }
    void RequestClose() override {
        // Posted, as the title bar's close request is: it runs after this tick.
        QMetaObject::invokeMethod(
            &m_window, [w = &m_window] { w->close(); }, Qt::QueuedConnection);
    }

private:
    CTavioDlg& m_window;
};

}  // namespace

// The first call makes the host and then the timers, which are given a reference to it. Later
// calls, such as the one after the options dialog, keep both objects and only restart. The class
// declares m_timers after m_timerHost, so the timers are destroyed first and the host outlives
// them.
void CTavioDlg::RestartTimers() {
    if (!m_timers) {
        m_timerHost = std::make_unique<MainTimerHost>(*this);
        m_timers = std::make_unique<WindowTimers>(*m_timerHost);
    }
    m_timers->RestartTimers();
}

// Before step 13 there are no timers, and the request is dropped, not kept for later.
void CTavioDlg::RequestAutoQuit() {
    if (m_timers) m_timers->StartAutoQuit();
}

bool CTavioDlg::NewCardPresent() {
    return IsNewCardPresent(m_carddir, m_lastcarddir);
}

}  // namespace tavio
