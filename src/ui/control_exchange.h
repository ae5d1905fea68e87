#pragma once

#include <string>

#include "app/settings.h"
#include "ui/main_controls.h"

namespace tavio {

// The main window's exchange between its controls and the Job settings: one table of control
// number and field, read in one order and written in another, as the window does it.

// Copies the controls into the settings, cleaning on the way: the source and video folder
// lists and the output folders as folder lists, the thumbnail folder as one folder, both
// patterns as patterns, the thumbnail sizes held within 16..3200 and written back into their
// edits. Ends with WriteControls so that the controls show the cleaned values. `typed`, when
// given, receives the settings as the controls held them, before the cleaning.
void ReadControls(const MainControls& controls, JobSettings& settings, const std::string& carddir,
                  JobSettings* typed = nullptr);

// Copies the settings (and the card list carddir into edit 1037) into the controls. Setting
// an edit's text raises its change notification, so the live-edit handlers run.
void WriteControls(const MainControls& controls, const JobSettings& settings,
                   const std::string& carddir);

// The thumbnail size an edit's text gives: its leading digits (none give 0), held within
// 16..3200.
int ClampedThumbnailSize(const QString& text);

}  // namespace tavio
