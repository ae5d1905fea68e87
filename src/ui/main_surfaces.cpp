// The progress panel's drawing surfaces in the main window: the thumbnail strip (1018), the
// percentage bar (1023) and the counter (1075).

#include <QFrame>

#include "progress/progress_panel.h"
#include "ui/dialog_builder.h"
#include "ui/main_window.h"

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

void CTavioDlg::MakeDrawingSurfaces() {
    ProgressPanel::Views views;
    views.strip = ReplaceBySurface(this, 1018, QFrame::Box | QFrame::Plain);
    views.bar = ReplaceBySurface(this, 1023, QFrame::Panel | QFrame::Sunken);
    views.counter = ReplaceBySurface(this, 1075, QFrame::Panel | QFrame::Sunken);
    if (views.strip) m_c.strip = views.strip;
    if (views.bar) m_c.progressPanel = views.bar;
    if (views.counter) m_c.counterPanel = views.counter;

    // The strip is tiled with "Tavio.bmp" from the current folder, or grey without it.
    m_panel = std::make_unique<ProgressPanel>(views, ResourceImage(m_start.resources, 151),
                                              LoadStripPicture());
    m_panel->DrawPercentageBar();
    m_panel->ShowPercentageBar();
    m_panel->DrawCounter();
    m_panel->ShowStrip();
}

}  // namespace tavio
