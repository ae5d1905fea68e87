// The 3D scene in the main window (control 1048): its set-up and what the window hands it.

#include "ui/main_window.h"

namespace tavio {

void CTavioDlg::InitScene() {}

void CTavioDlg::ShowSceneCaption(const std::string& caption) {
    (void)caption;
}

void CTavioDlg::SetSceneSources(const std::string& sources) {
    (void)sources;
}

void CTavioDlg::ShowSceneClockLive() {}

}  // namespace tavio
