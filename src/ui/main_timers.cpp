// The main window's timers (101 to 106) and the automatic end after a job.

#include "ui/main_timers.h"

#include <QMetaObject>

#include "progress/progress_panel.h"
#include "ui/main_window.h"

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
    void GaugeTick() override {
        ProgressPanel* panel = m_window.Panel();
        if (!panel) return;
        panel->Gauge().running = m_window.Running();
        panel->GaugeTick();
    }
    void RefreshAndShowCards() override {
        m_window.RefreshCardList();
        m_window.ShowCardList();
    }
    bool NewCardPresent() override { return m_window.NewCardPresent(); }
    void DrawSceneFrame() override { m_window.Panels().DrawSceneFrame(); }
    void ShowCaption(const std::string& caption) override {
        m_window.Panels().ShowSceneCaption(caption);
    }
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

MainTimers::MainTimers(CTavioDlg& window, TimerClock* clock)
    : m_host(std::make_unique<MainTimerHost>(window)),
      m_ownClock(clock ? nullptr : std::make_unique<QtTimerClock>()),
      m_timers(*m_host, clock ? *clock : *m_ownClock) {}

MainTimers::~MainTimers() = default;

}  // namespace tavio
