#include "progress/scene_view_widget.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QOpenGLContext>

#include "progress/scene_view_draw.h"

namespace tavio {

SceneViewWidget::SceneViewWidget(SceneState& state, QWidget* parent)
    : QOpenGLWidget(parent), m_state(state) {
    setFormat(SceneFormat());
}

SceneViewWidget::~SceneViewWidget() {
    if (m_initialised && context()) {
        makeCurrent();
        Cleanup();
        doneCurrent();
    }
}

QSurfaceFormat SceneViewWidget::SceneFormat() {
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

void SceneViewWidget::initializeGL() {
    // The context may be destroyed before the widget (a move to another window): free the
    // texture names while it is still current.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        Cleanup();
        doneCurrent();
    });
    SetUpSceneContext(m_state);
    m_initialised = true;
}

void SceneViewWidget::Cleanup() {
    if (!m_initialised) return;
    ReleaseSceneContext(m_state);
    m_initialised = false;
}

void SceneViewWidget::resizeGL(int width, int height) {
    if (width > 0 && height > 0) m_state.SetAspect(double(width) / height);
}

void SceneViewWidget::paintGL() {
    if (!m_initialised) return;
    DrawScene(m_state);
}

void SceneViewWidget::RenderFinished() {
    makeCurrent();
    if (!m_initialised) {
        doneCurrent();
        return;
    }
    DrawScene(m_state);
    glFinish();
    doneCurrent();
}

void SceneViewWidget::mousePressEvent(QMouseEvent* event) {
    // Taken here, so that the control under the surface does not report the click again.
    if (event->button() == Qt::LeftButton) emit clicked();
    event->accept();
}

}  // namespace tavio
