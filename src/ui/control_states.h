#pragma once

#include <QWidget>
#include <vector>

#include "ui/main_controls.h"

namespace tavio {

// What decides which controls of the main window are enabled.
struct ControlFacts {
    bool running = false;       // m_running
    bool thumbnails = false;    // check box 1009
    bool videoFolder = false;   // check box 1090
    bool autoDetect = false;    // radio button 1035
    bool manualDetect = false;  // radio button 1036
    int thumbMethod = 0;        // the setting thumb_method, not the list's live selection
    bool cardListEmpty = true;  // edit 1037 shows no card
};

// The rule of one row of the control-state table.
enum class EnableRule {
    kIdle,         // no job runs
    kRunning,      // a job runs
    kIdleVideo,    // idle and 1090 checked
    kThumbs,       // idle and 1009 checked (T)
    kThumbWidth,   // T and method 0 or 2
    kThumbHeight,  // T and method 1 or 2
    kThumbPad,     // T and method 2
    kIdleAuto,     // idle and 1035 checked
    kIdleManual,   // idle and 1036 checked
    kEject,        // idle, automatic detection and a card listed
};

bool IsEnabledBy(EnableRule rule, const ControlFacts& facts);

struct ControlStateRow {
    EnableRule rule;
    std::vector<int> controls;
};

// The whole table, one row per rule, with the control numbers it governs.
const std::vector<ControlStateRow>& ControlStateTable();

// The context-menu commands greyed by the job state: 32, 48 and 80 while a job runs, 64 while
// none runs.
bool IsMenuCommandEnabled(int command, bool running);

// Enables the controls of `dialog` by the table (the Eject button last, as UpdateEjectButton).
void ApplyControlStates(QWidget* dialog, const ControlFacts& facts);

}  // namespace tavio
