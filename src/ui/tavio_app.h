#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/instance_lock.h"

namespace tavio {

// The application object: where the settings file lives, which layout the windows take, one
// instance per user, and the main window run until it ends.
class CTavioApp {
public:
    CTavioApp();

    // The whole run, in its order: the settings file fixed, bMiniSize read, the resource
    // library of that layout loaded with the text table, the one-instance check (a second start
    // asks the first to show itself and ends silently), then the main window until it ends.
    // Qt's own options are taken out of argv; the rest is Tavio's command line. A second start
    // makes no window system connection at all, so it ends at once. Answers the exit status.
    int InitInstance(int& argc, char** argv);

    int m_miniSize = 0;
    std::atomic<bool> m_cancel{false};  // the copy job's cancel flag
    InstanceLock m_instanceMutex;
};

}  // namespace tavio
