#pragma once

#include <QFont>
#include <QRect>

#include "resources/resource_data.h"

namespace tavio {

// Makes the font families that dialog templates name resolve to the installed Japanese
// Gothic. Safe to call more than once; needs a QGuiApplication.
void RegisterDialogFontSubstitutions();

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
