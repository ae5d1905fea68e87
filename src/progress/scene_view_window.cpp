#include "progress/scene_view_window.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QOpenGLContext>

#include "progress/scene_view_draw.h"

namespace tavio {

SceneViewWindow::SceneViewWindow(SceneState& state)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), m_state(state) {
    setFormat(SceneFormat());
}

SceneViewWindow::~SceneViewWindow() {
    if (m_initialised && context()) {
        makeCurrent();
        Cleanup();
        doneCurrent();
    }
}

QSurfaceFormat SceneViewWindow::SceneFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

void SceneViewWindow::initializeGL() {
    // The context may be destroyed before the window: free the texture names while it is still
    // current.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        Cleanup();
        doneCurrent();
    });
    SetUpSceneContext(m_state);
    m_initialised = true;
}

void SceneViewWindow::Cleanup() {
    if (!m_initialised) return;
    ReleaseSceneContext(m_state);
    m_initialised = false;
}

void SceneViewWindow::resizeGL(int width, int height) {
    if (width > 0 && height > 0) m_state.SetAspect(double(width) / height);
}

void SceneViewWindow::paintGL() {
    if (!m_initialised) return;
    DrawScene(m_state);
}

void SceneViewWindow::RenderFinished() {
    if (!isExposed()) return;
    makeCurrent();
    if (!m_initialised) {
        doneCurrent();
        return;
    }
    DrawScene(m_state);
    glFinish();
    doneCurrent();
}

QImage SceneViewWindow::Grab() {
    if (!isValid() || !m_initialised) return {};
    makeCurrent();
    DrawScene(m_state);
    glFinish();
    // Read from the buffer just drawn, not the one last shown.
    return grabFramebuffer();
}

void SceneViewWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    event->accept();
}

}  // namespace tavio
