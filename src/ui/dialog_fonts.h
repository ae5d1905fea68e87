#pragma once

#include <QFont>
#include <QRect>

#include "resources/resource_data.h"

namespace tavio {

// Makes the font families that dialog templates name resolve to the installed Japanese
// Gothic. Safe to call more than once; needs a QGuiApplication.
void RegisterDialogFontSubstitutions();

// Makes the font of `dialog` the application's: the boxes and dialogs of Qt's own (message
// boxes, the folder picker, the colour dialog) and tool tips then draw every text, Latin and
// Japanese alike, in the one Japanese font of the dialogs. Needs a QApplication.
void UseDialogFontEverywhere(const TavioDialog& dialog);

// The font a dialog template asks for (family and point size), at 96 dots per inch as the
// dialog units were laid out for.
QFont DialogFont(const TavioDialog& dialog);

// Dialog units of one font: the average character width and height in pixels, measured as
// Windows measures a dialog's font.
struct DialogUnits {
    int charWidth = 0;
    int charHeight = 0;

    static DialogUnits ForFont(const QFont& font);
    int ToPixelsX(int x) const;
    int ToPixelsY(int y) const;
    QRect ToPixels(int x, int y, int cx, int cy) const;
};

}  // namespace tavio
