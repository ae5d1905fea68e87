#include "progress/scene_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QWidget>

#include "progress/scene_view_window.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"

namespace tavio {

namespace {

// Whether a context for fixed-function drawing can be made: created, made current, and not a
// core profile or OpenGL ES (neither has the fixed-function pipeline).
bool CanMakeSceneContext() {
    QOpenGLContext probe;
    probe.setFormat(SceneViewWindow::SceneFormat());
    if (!probe.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(probe.format());
    surface.create();
    if (!surface.isValid() || !probe.makeCurrent(&surface)) return false;
    const QSurfaceFormat format = probe.format();
    const bool usable = !probe.isOpenGLES() && format.profile() != QSurfaceFormat::CoreProfile;
    probe.doneCurrent();
    return usable;
}

void ShowFailureBox(const QString& text) {
    // Not modal: the window keeps starting and working without the scene.
    auto* box = new QMessageBox(QMessageBox::NoIcon, "Tavio", text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

}  // namespace

CglType::CglType(SceneSystem system, QObject* parent)
    : QObject(parent), m_state(std::move(system)), m_report(ShowFailureBox) {}

CglType::~CglType() {
    Release();
}

bool CglType::Init(QWidget* control) {
    if (m_ready || !control) return m_ready;
    m_control = control;
    control->installEventFilter(this);
    const QRect area = control->contentsRect();
    m_state.Init(area.height() > 0 ? double(area.width()) / area.height() : 1.0);
    // Qt's offscreen platform (headless runs) cannot host an OpenGL widget: blank, no message,
    // as nobody could see one.
    if (QGuiApplication::platformName() == "offscreen") return false;
    if (!CanMakeSceneContext()) {
        if (!m_failureShown && m_report)
            m_report(QString::fromStdString(ResourceString(kTextOpenGlFailed)));
        m_failureShown = true;
        return false;
    }
    m_surface = new SceneViewWindow(m_state);
    m_host = QWidget::createWindowContainer(m_surface, control);
    m_host->setGeometry(area);
    connect(m_surface, &SceneViewWindow::clicked, this, &CglType::clicked);
    m_host->show();
    m_ready = true;
    return true;
}

void CglType::Release() {
    m_ready = false;
    if (m_control) m_control->removeEventFilter(this);
    delete m_host;  // deletes the surface, which frees its textures with its context current
    m_host = nullptr;
    m_surface = nullptr;
    m_shownLook.reset();
}

SceneViewWindow* CglType::Surface() const {
    return m_surface;
}

QWidget* CglType::SurfaceHost() const {
    return m_host;
}

void CglType::DrawFrame() {
    if (!m_ready) return;
    m_state.Advance();
    if (!m_surface) return;
    SceneLook look = m_state.Look();
    if (m_shownLook == look) return;
    m_shownLook = std::move(look);
    ++m_framesShown;
    m_surface->update();
}

void CglType::SetSources(const std::string& list) {
    if (m_ready) m_state.SetSources(list);
}

void CglType::AimAtSources(const std::string& list) {
    m_state.AimAtSources(list);
}

bool CglType::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_control) {
        if (event->type() == QEvent::Resize && m_host)
            m_host->setGeometry(m_control->contentsRect());
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit clicked();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavio
