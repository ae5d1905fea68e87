#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "resources/resource_set.h"
#include "ui/main_controls.h"

namespace tavio {

class CglType;
class ProgressPanel;

// The main window's displays: the progress panel (strip 1018, bar 1023, counter 1075) and the
// 3D scene (1048). Each is made in its initialisation step; until then its accessor is null and
// the calls for it do nothing.
class MainPanels {
public:
    MainPanels();
    ~MainPanels();

    // Step 10: views in place of the panel's statics (the controls then point at them), and
    // the panel drawn on them.
    void MakeDrawingSurfaces(QWidget* window, MainControls& c, const ResourceSet& resources);
    // Step 12: the scene on its control, showing `sources`.
    void InitScene(QWidget* control, bool flyingPictures, const std::string& sources);

    ProgressPanel* Panel() const { return m_panel.get(); }
    CglType* Scene() const { return m_scene.get(); }

    void DrawSceneFrame();  // timer 104
    void ShowSceneCaption(const std::string& caption);
    void SetSceneSources(const std::string& sources);
    void ShowSceneClockLive();
    // A picture of `window` as shown, the scene's own surface included.
    QImage Snapshot(QWidget* window) const;

private:
    std::unique_ptr<ProgressPanel> m_panel;
    std::unique_ptr<CglType> m_scene;
};

}  // namespace tavio
