// The progress panel's drawing surfaces in the main window: the thumbnail strip (1018), the
// percentage bar (1023) and the counter (1075).

#include "ui/main_window.h"

namespace tavio {

void CTavioDlg::MakeDrawingSurfaces() {}

}  // namespace tavio
