#pragma once

#include <QRect>

#include "resources/resource_set.h"
#include "ui/dialog_fonts.h"

class QButtonGroup;
class QDialog;
class QWidget;

namespace tavio {

// What making the controls of one template carries from control to control.
struct ControlFactory {
    QDialog& dialog;
    const ResourceSet& set;
    int dialogId;
    DialogUnits units;
    QButtonGroup* radioGroup = nullptr;  // the radio group being filled
    QWidget* previous = nullptr;         // the control made last (a spin's buddy)

    // Makes the widget for one template control as a child of the dialog, nullptr for a kind
    // that has no widget. `geometry` comes in from the template and is adjusted where a kind
    // takes another size (a closed drop-down list, an icon).
    QWidget* Make(const TavioControl& c, QRect& geometry);
};

}  // namespace tavio
