// The main window's dialogs: options (button 1061, menu entry 32), the About box (16), the
// window-size choice (81), and the "web page" of entry 82, which is Tavio's own help page.

#include "app/settings.h"
#include "progress/scene_view.h"
#include "ui/about_dialog.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/window_size_dialog.h"

namespace tavio {

void CTavioDlg::OnOptions() {
    // Its button and menu entry are greyed during a job; a call that comes anyway is ignored:
    // the window goes on showing the settings the job was started with.
    if (m_running) return;
    const bool flyingBefore = m_settings.m_glPicture != 0;
    CTavioOption dialog(m_start.resources, OptionValuesFromSettings(m_settings), this);
    if (!dialog.Valid() || m_runDialog(dialog) != QDialog::Accepted) return;
    // Applied in the design's order: the settings, the scene's switch, the timers, the cards
    // (whole cards or DCIM changes what is listed), then the camera.
    ApplyOptionValues(dialog.Values(), m_settings);
    if (CglType* scene = Scene()) scene->SetFlyingPictures(m_settings.m_glPicture != 0);
    RestartTimers();
    if (m_settings.b_auto_detect) {
        RefreshCardList();
        ShowCardList();
    }
    if (CglType* scene = Scene(); flyingBefore && !m_settings.m_glPicture && scene)
        scene->AimAtSources(m_settings.b_auto_detect ? m_carddir : m_settings.indir);
}

void CTavioDlg::OnAbout() {
    m_panels.ShowSceneCaption("1.51");
    CAboutDlg dialog(m_start.resources, this);
    if (dialog.Valid()) m_runDialog(dialog);
}

void CTavioDlg::OnWindowSize() {
    CWsDlg dialog(m_start.resources, this);
    if (!dialog.Valid()) return;
    dialog.SetMiniSize(m_start.mini_size ? *m_start.mini_size
                                         : LoadWindowSize(m_start.settings_file));
    if (m_runDialog(dialog) != QDialog::Accepted) return;
    if (m_start.mini_size) *m_start.mini_size = dialog.m_miniSize;
    // Written at once; the layout changes at the next start.
    SaveWindowSize(m_start.settings_file, dialog.m_miniSize);
}

void CTavioDlg::OnWebPage() {
    std::string error;
    if (!OpenHelpPage(m_start.resources.TextsAreJapanese(), &error)) ReportHelpNotOpened(error);
}

}  // namespace tavio
