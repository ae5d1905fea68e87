#pragma once

#include <QOpenGLWidget>

#include "progress/scene_state.h"

namespace tavio {

// The OpenGL surface of the scene: a compatibility-profile context drawn with fixed-function
// OpenGL. It only draws; the state is advanced by its owner.
class SceneViewWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    SceneViewWidget(SceneState& state, QWidget* parent);
    ~SceneViewWidget() override;

    // The surface format the scene asks for.
    static QSurfaceFormat SceneFormat();

    // Draws the current state into the widget's framebuffer and waits until it is finished.
    void RenderFinished();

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
