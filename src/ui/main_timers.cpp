// The main window's timers (101 to 106) and the automatic end after a job.

#include "ui/main_window.h"

namespace tavio {

void CTavioDlg::RestartTimers() {}

void CTavioDlg::RequestAutoQuit() {}

}  // namespace tavio
