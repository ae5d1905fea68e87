#include "ui/control_states.h"

#include "ui/dialog_builder.h"

namespace tavio {

bool IsEnabledBy(EnableRule rule, const ControlFacts& f) {
    const bool idle = !f.running;
    const bool thumbs = idle && f.thumbnails;
    switch (rule) {
        case EnableRule::kIdle:
            return idle;
        case EnableRule::kRunning:
            return f.running;
        case EnableRule::kIdleVideo:
            return idle && f.videoFolder;
        case EnableRule::kThumbs:
            return thumbs;
        case EnableRule::kThumbWidth:
            return thumbs && (f.thumbMethod == 0 || f.thumbMethod == 2);
        case EnableRule::kThumbHeight:
            return thumbs && (f.thumbMethod == 1 || f.thumbMethod == 2);
        case EnableRule::kThumbPad:
            return thumbs && f.thumbMethod == 2;
        case EnableRule::kIdleAuto:
            return idle && f.autoDetect;
        case EnableRule::kIdleManual:
            return idle && f.manualDetect;
        case EnableRule::kEject:
            return idle && f.autoDetect && !f.cardListEmpty;
    }
    return false;
}

const std::vector<ControlStateRow>& ControlStateTable() {
    static const std::vector<ControlStateRow> table = {
        {EnableRule::kIdle,
         {1003, 1020, 1009, 1008, 1012, 1014, 1019, 1066, 1090, 1, 1061, 1015, 1001, 1049, 1035,
          1036, 1030, 1031, 1039}},
        {EnableRule::kRunning, {1022}},
        {EnableRule::kIdleVideo, {1073}},
        {EnableRule::kThumbs, {1021, 1005, 1094, 1050}},
        {EnableRule::kThumbWidth, {1010}},
        {EnableRule::kThumbHeight, {1013}},
        {EnableRule::kThumbPad, {1095}},
        {EnableRule::kIdleAuto, {1037, 1097}},
        {EnableRule::kIdleManual, {1004, 1047, 1051}},
        {EnableRule::kEject, {1041}},
    };
    return table;
}

bool IsMenuCommandEnabled(int command, bool running) {
    switch (command) {
        case 32:
        case 48:
        case 80:
        case 83:  // a setting: the running job has its own copy
            return !running;
        case 64:
            return running;
        default:
            return true;
    }
}

void ApplyControlStates(QWidget* dialog, const ControlFacts& facts) {
    for (const ControlStateRow& row : ControlStateTable()) {
        const bool enabled = IsEnabledBy(row.rule, facts);
        for (int id : row.controls)
            if (QWidget* w = FindControl(dialog, id)) w->setEnabled(enabled);
    }
}

}  // namespace tavio
