#include "ui/main_panels.h"

#include <QFrame>
#include <QPainter>

#include "progress/progress_panel.h"
#include "progress/scene_view.h"
#include "progress/scene_view_window.h"
#include "resources/resource_library.h"
#include "ui/dialog_builder.h"

namespace tavio {

namespace {

// A view in place of a template's static, with the same frame, so its client area is the one
// the display is drawn for.
SurfaceView* ReplaceBySurface(QWidget* dialog, int id, int frameStyle) {
    auto* view = new SurfaceView;
    view->setFrameStyle(frameStyle);
    view->setLineWidth(1);
    if (!ReplaceControl(dialog, id, view)) {
        delete view;
        return nullptr;
    }
    return view;
}

}  // namespace

MainPanels::MainPanels() = default;
MainPanels::~MainPanels() = default;

void MainPanels::MakeDrawingSurfaces(QWidget* window, MainControls& c,
                                     const ResourceSet& resources) {
    ProgressPanel::Views views;
    views.strip = ReplaceBySurface(window, 1018, QFrame::Box | QFrame::Plain);
    views.bar = ReplaceBySurface(window, 1023, QFrame::Panel | QFrame::Sunken);
    views.counter = ReplaceBySurface(window, 1075, QFrame::Panel | QFrame::Sunken);
    if (views.strip) c.strip = views.strip;
    if (views.bar) c.progressPanel = views.bar;
    if (views.counter) c.counterPanel = views.counter;

    // The strip is tiled with "Tavio.bmp" from the current folder, or grey without it.
    m_panel =
        std::make_unique<ProgressPanel>(views, ResourceImage(resources, 151), LoadStripPicture());
    m_panel->DrawPercentageBar();
    m_panel->ShowPercentageBar();
    m_panel->DrawCounter();
    m_panel->ShowStrip();
}

void MainPanels::InitScene(QWidget* control, bool flyingPictures, const std::string& sources) {
    m_scene = std::make_unique<CglType>();
    m_scene->SetFlyingPictures(flyingPictures);
    m_scene->Init(control);
    m_scene->SetSources(sources);
    m_scene->DrawFrame();
}

void MainPanels::DrawSceneFrame() {
    if (m_scene) m_scene->DrawFrame();
}

void MainPanels::ShowSceneCaption(const std::string& caption) {
    if (m_scene) m_scene->ShowCaption(caption);
}

void MainPanels::SetSceneSources(const std::string& sources) {
    if (m_scene) m_scene->SetSources(sources);
}

void MainPanels::ShowSceneClockLive() {
    if (m_scene) m_scene->SetClockLive(true);
}

QImage MainPanels::Snapshot(QWidget* window) const {
    QImage image = window->grab().toImage();
    // The scene is a native window of its own, which a widget grab leaves blank.
    if (m_scene && m_scene->Surface() && m_scene->SurfaceHost()) {
        const QImage scene = m_scene->Surface()->Grab();
        if (!scene.isNull()) {
            QPainter painter(&image);
            painter.drawImage(m_scene->SurfaceHost()->mapTo(window, QPoint(0, 0)), scene);
        }
    }
    return image;
}

}  // namespace tavio
