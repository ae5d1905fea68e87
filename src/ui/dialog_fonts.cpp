#include "ui/dialog_fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QToolTip>

#include <cmath>

namespace tavio {

namespace {

// Japanese Gothic families in the order they are preferred (for the English layouts' Tahoma and
// Courier New too, so both languages measure alike); proportional ones first for the
// proportional Windows fonts, fixed-pitch first for the fixed-pitch one.
const QStringList kProportionalGothic = {"VL PGothic", "VL Gothic", "IPAPGothic", "IPAGothic",
                                         "Noto Sans CJK JP"};
const QStringList kFixedGothic = {"VL Gothic", "IPAGothic", "VL PGothic", "Noto Sans Mono CJK JP"};

}  // namespace

void RegisterDialogFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), kProportionalGothic);
    QFont::insertSubstitutions(QString::fromUtf8("ＭＳ Ｐゴシック"), kProportionalGothic);
    QFont::insertSubstitutions(QString::fromUtf8("ＭＳ ゴシック"), kFixedGothic);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), kProportionalGothic);
    QFont::insertSubstitutions(QStringLiteral("Courier New"), kFixedGothic);
}

QFont DialogFont(const TavioDialog& dialog) {
    RegisterDialogFontSubstitutions();
    const QString family = QString::fromUtf8(dialog.font_family);
    QFont font(family);
    // Asking for the family first and the Gothics after keeps the named font where it exists.
    QStringList families{family};
    families += QFont::substitutes(family);
    font.setFamilies(families);
    // Point size at 96 dpi, as MulDiv(points, 96, 72) gives it.
    font.setPixelSize(int(std::lround(dialog.font_point_size * 96.0 / 72.0)));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void UseDialogFontEverywhere(const TavioDialog& dialog) {
    const QFont font = DialogFont(dialog);
    QApplication::setFont(font);
    QToolTip::setFont(font);
}

DialogUnits DialogUnits::ForFont(const QFont& font) {
    const QFontMetrics fm(font);
    const int extent = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits units;
    units.charWidth = (extent / 26 + 1) / 2;
    units.charHeight = fm.height();
    return units;
}

namespace {

// MulDiv: rounds to the nearest integer, halves away from zero.
int MulDiv(int value, int mul, int div) {
    return int(std::lround(double(value) * mul / div));
}

}  // namespace

int DialogUnits::ToPixelsX(int x) const {
    return MulDiv(x, charWidth, 4);
}
int DialogUnits::ToPixelsY(int y) const {
    return MulDiv(y, charHeight, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    // Each value on its own, as the Windows dialog manager places template controls.
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy));
}

}  // namespace tavio
