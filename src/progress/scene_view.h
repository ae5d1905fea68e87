#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "progress/scene_state.h"

class QWidget;

namespace tavio {

class SceneViewWindow;

// The scene object of control 1048: its state and the OpenGL surface that shows it, on the
// window's thread.
class CglType : public QObject {
    Q_OBJECT
public:
    explicit CglType(SceneSystem system = SceneSystem::Real(), QObject* parent = nullptr);
    ~CglType() override;

    // Sets OpenGL up on the control; the surface fills it. Without a usable context the
    // message "OpenGLの初期化に失敗しました" is shown once, the control stays blank, and the
    // answer is false.
    bool Init(QWidget* control);
    // Removes the surface and its context (when the window is destroyed).
    void Release();
    // Advances the scene by one frame and shows it when it looks different from the frame last
    // shown (a scene at rest costs no drawing); nothing while not set up.
    void DrawFrame();
    // Nothing while not set up.
    void SetSources(const std::string& list);
    void AimAtSources(const std::string& list);

    void ShowCaption(const std::string& text) { m_state.ShowCaption(text); }
    void SetLamp(int index, double value) { m_state.SetLamp(index, value); }
    void AddPicture(const ScenePicture& picture) { m_state.AddPicture(picture); }
    void SetSceneActive(bool active) { m_state.SetSceneActive(active); }
    void SetFlyingPictures(bool on) { m_state.SetFlyingPictures(on); }
    void SetClockLive(bool live) { m_state.SetClockLive(live); }

    bool IsReady() const { return m_ready; }
    // Frames DrawFrame has asked the surface to show.
    std::uint64_t FramesShown() const { return m_framesShown; }
    SceneState& State() { return m_state; }
    // The OpenGL surface and the widget that hosts it in the control; nullptr while not set up.
    SceneViewWindow* Surface() const;
    QWidget* SurfaceHost() const;

    // How the set-up failure is told to the user; a non-modal message box unless replaced.
    void SetFailureReporter(std::function<void(const QString&)> report) {
        m_report = std::move(report);
    }

signals:
    // A click on the scene (or on the blank control).
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SceneState m_state;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_host;  // owns m_surface
    QPointer<SceneViewWindow> m_surface;
    bool m_ready = false;
    bool m_failureShown = false;
    std::optional<SceneLook> m_shownLook;
    std::uint64_t m_framesShown = 0;
    std::function<void(const QString&)> m_report;
};

}  // namespace tavio
