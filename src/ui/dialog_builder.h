#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "resources/resource_set.h"
#include "ui/control_access.h"
#include "ui/dialog_fonts.h"

namespace tavio {

// Fills `dialog` from template `dialogId` of `set`: title, font, window kind, fixed client size,
// and every control at its place, of its kind and with its style notes. Each control is a
// direct child that FindControl (ui/control_access.h) finds by its number. Answers false when the
// set lacks the template (a missing dialog cannot be shown).
bool PopulateDialog(QDialog& dialog, const ResourceSet& set, int dialogId);

// A new dialog made from a template, or nullptr when the set lacks it.
std::unique_ptr<QDialog> BuildDialog(const ResourceSet& set, int dialogId,
                                     QWidget* parent = nullptr);

// The dialog units a built dialog was laid out with.
DialogUnits DialogUnitsOf(const QWidget* dialog);

// Picture `id` of a set (icon 128, bitmap 151) as an 8-bit indexed image; null if missing.
QImage ResourceImage(const ResourceSet& set, int id);

}  // namespace tavio
