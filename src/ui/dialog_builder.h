#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "resources/resource_set.h"
#include "ui/dialog_fonts.h"

namespace tavio {

// Fills `dialog` from template `dialogId` of `set`: title, font, window kind, fixed client size,
// and every control at its place, of its kind and with its style notes. Each control is a
// direct child that FindControl finds by its number. Answers false when the set lacks the
// template (a missing dialog cannot be shown).
bool PopulateDialog(QDialog& dialog, const ResourceSet& set, int dialogId);

// A new dialog made from a template, or nullptr when the set lacks it.
std::unique_ptr<QDialog> BuildDialog(const ResourceSet& set, int dialogId,
                                     QWidget* parent = nullptr);

// The control of that number in a dialog built from a template, or nullptr.
QWidget* FindControl(const QWidget* dialog, int id);
template <typename T>
T* FindControlAs(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControl(dialog, id));
}

// The number a template gave to a control; TAVIO_ID_STATIC for labels and group boxes.
int ControlId(const QWidget* control);

// The dialog units a built dialog was laid out with.
DialogUnits DialogUnitsOf(const QWidget* dialog);

// Puts `replacement` where control `id` is (place, number, visibility, enabled state, stacking)
// and deletes the original. For drawing surfaces that need a widget of their own kind.
QWidget* ReplaceControl(QWidget* dialog, int id, QWidget* replacement);

// Sets the text of control `id` as SetDlgItemText does, for labels, edits, buttons and group
// boxes; "\r\n" line ends become line breaks. Answers false when there is no such control.
bool SetControlText(QWidget* dialog, int id, const QString& text);
// The text of control `id`; empty when there is none.
QString ControlText(const QWidget* dialog, int id);

// Picture `id` of a set (icon 128, bitmap 151) as an 8-bit indexed image; null if missing.
QImage ResourceImage(const ResourceSet& set, int id);

}  // namespace tavio
