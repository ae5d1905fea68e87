#pragma once

#include <QOpenGLWindow>

#include "progress/scene_state.h"

namespace tavio {

// The OpenGL surface of the scene: a compatibility-profile context drawn with fixed-function
// OpenGL. It only draws; the state is advanced by its owner.
//
// A native window of its own (hosted in a window container) rather than an OpenGL widget: an
// OpenGL widget makes Qt compose the whole top-level window through OpenGL on every frame,
// which with a software renderer costs several times what the scene itself does and takes a
// core from the copy job.
class SceneViewWindow : public QOpenGLWindow {
    Q_OBJECT
public:
    explicit SceneViewWindow(SceneState& state);
    ~SceneViewWindow() override;

    // The surface format the scene asks for.
    static QSurfaceFormat SceneFormat();

    // Draws the current state into the window's framebuffer and waits until it is finished.
    void RenderFinished();

    // The current state drawn and read back; null before the window was first shown.
    QImage Grab();

signals:
    void clicked();

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Cleanup();

    SceneState& m_state;
    bool m_initialised = false;
};

}  // namespace tavio
