#pragma once

#include <QString>

#include "resources/resource_data.h"

class QComboBox;
class QWidget;

namespace tavio {

// Fits a control's caption into the room its template gives it: the dialog font where it fits,
// else a horizontally condensed and, as a last resort, smaller one. The Gothic fonts available
// here run wider than the ones the layouts were drawn with; condensing keeps every caption
// whole without moving any control. Labels and multi-line controls wrap.
void FitCaption(QWidget* control, const TavioControl& c, const QString& text);

// A drop-down list shows its longest item whole in the closed box.
void FitComboItems(QComboBox* combo);

}  // namespace tavio
