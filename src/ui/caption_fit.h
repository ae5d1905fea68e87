#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include "resources/resource_data.h"

class QComboBox;
class QLineEdit;
class QPainter;
class QWidget;

namespace tavio {

// Fits a control's caption into the room its template gives it: the dialog font where it fits,
// else a horizontally condensed and, as a last resort, smaller one. The Gothic fonts available
// here run wider than the ones the layouts were drawn with; condensing keeps every caption
// whole without moving any control. Labels and multi-line controls wrap.
void FitCaption(QWidget* control, const TavioControl& c, const QString& text);

// The font FitCaption gives the caption, not set: condensed at the dialog font's size before it
// is made any smaller, and never larger than `largest_px` pixels (the size its neighbours took).
QFont CaptionFont(QWidget* control, const TavioControl& c, const QString& text,
                  int largest_px = 1 << 20);

// A narrow single-line edit (a number, a separator) shows its text whole: in the dialog font
// where it fits, else in a condensed or smaller one. Set again on each change of the text.
void FitEditText(QLineEdit* edit, const QFont& base);

// A drop-down list shows its longest item whole in the closed box.
void FitComboItems(QComboBox* combo);

// Text laid out as the program's status texts show it: explicit line breaks kept, lines
// wrapped at word boundaries (a Japanese run between blanks is one word: a count such as
// "エラー1個" is never split) and, where one word is wider than the room (a path), anywhere.
QSize WrappedTextSize(const QFont& font, const QString& text, int width);
// The lines of that layout, as they are shown.
QStringList WrappedLines(const QFont& font, const QString& text, int width);
void DrawWrappedText(QPainter& painter, const QRect& room, const QString& text,
                     Qt::Alignment alignment);

// The font with which wrapped `text` fits `box`: `base` where it fits, else the largest
// condensed or smaller one that does (the smallest one when none does).
QFont FitWrappedTextFont(const QFont& base, const QString& text, const QSize& box);

}  // namespace tavio
