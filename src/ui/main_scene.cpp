// The 3D scene in the main window (control 1048): its set-up and what the window hands it.

#include <QPainter>

#include "progress/scene_view.h"
#include "progress/scene_view_window.h"
#include "ui/main_window.h"

namespace tavio {

void CTavioDlg::InitScene() {
    m_scene = std::make_unique<CglType>();
    m_scene->SetFlyingPictures(m_settings.m_glPicture != 0);
    m_scene->Init(m_c.scene);
    // A click on the scene aims the camera at the sources.
    connect(m_scene.get(), &CglType::clicked, this, [this] {
        m_scene->AimAtSources(m_settings.b_auto_detect ? m_carddir : m_settings.indir);
    });
    SetSceneSources(m_settings.b_auto_detect ? m_carddir : m_settings.indir);
    DrawSceneFrame();
}

void CTavioDlg::DrawSceneFrame() {
    if (m_scene) m_scene->DrawFrame();
}

void CTavioDlg::ShowSceneCaption(const std::string& caption) {
    if (m_scene) m_scene->ShowCaption(caption);
}

void CTavioDlg::SetSceneSources(const std::string& sources) {
    if (m_scene) m_scene->SetSources(sources);
}

void CTavioDlg::ShowSceneClockLive() {
    if (m_scene) m_scene->SetClockLive(true);
}

QImage CTavioDlg::Snapshot() {
    QImage image = grab().toImage();
    // The scene is a native window of its own, which a widget grab leaves blank.
    if (m_scene && m_scene->Surface() && m_scene->SurfaceHost()) {
        const QImage scene = m_scene->Surface()->Grab();
        if (!scene.isNull()) {
            QPainter painter(&image);
            painter.drawImage(m_scene->SurfaceHost()->mapTo(this, QPoint(0, 0)), scene);
        }
    }
    return image;
}

}  // namespace tavio
