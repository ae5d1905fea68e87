#include "ui/caption_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace tavio {

namespace {

// Whether `text` fits into `box` with `font`: on one line each (explicit breaks kept), or
// wrapped at word and character boundaries when `wrap`.
bool TextFits(const QFont& font, const QString& text, const QSize& box, bool wrap) {
    if (text.isEmpty()) return true;
    const QFontMetrics fm(font);
    const int flags = Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : 0);
    const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), flags, text);
    return need.width() <= box.width() && need.height() <= box.height();
}

// The font with which a caption fits its box: the dialog font where it fits, else a
// horizontally condensed and, as a last resort, smaller one. The Gothic fonts available here
// run wider than the ones the layouts were drawn with; condensing keeps every caption whole
// without moving any control.
QFont FitCaptionFont(const QFont& base, const QString& text, const QSize& box, bool wrap) {
    if (TextFits(base, text, box, wrap)) return base;
    const int size = base.pixelSize();
    QFont best = base;
    double bestArea = -1;
    for (int px = size; px >= std::max(8, size - 4); --px) {
        for (int stretch = 95; stretch >= 60; stretch -= 5) {
            const double area = double(px) * px * stretch;
            if (area <= bestArea) continue;
            QFont f = base;
            f.setPixelSize(px);
            f.setStretch(stretch);
            if (TextFits(f, text, box, wrap)) {
                best = f;
                bestArea = area;
            }
        }
    }
    if (bestArea < 0) {  // nothing fits: the smallest candidate shows the most
        best.setPixelSize(std::max(8, size - 4));
        best.setStretch(60);
    }
    return best;
}

// Room a control leaves for its caption.
QSize CaptionBox(QWidget* w, const QSize& size) {
    QStyle* st = w->style();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        const int indicator =
            st->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                            nullptr, w) +
            st->pixelMetric(
                radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                nullptr, w);
        return QSize(size.width() - indicator - 1, size.height());
    }
    if (qobject_cast<QPushButton*>(w)) {
        const int margin = st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        return QSize(size.width() - margin, size.height() - 4);
    }
    if (qobject_cast<QGroupBox*>(w)) return QSize(size.width() - 16, size.height());
    return size;
}

}  // namespace

void FitCaption(QWidget* w, const TavioControl& c, const QString& text) {
    if (text.isEmpty()) return;
    const bool wrap = qobject_cast<QLabel*>(w) || (c.flags & TAVIO_MULTI_LINE);
    const QFont base = w->font();
    const QFont fitted = FitCaptionFont(base, text, CaptionBox(w, w->size()), wrap);
    if (fitted != base) w->setFont(fitted);
}

// A drop-down list shows its longest item whole in the closed box.
void FitComboItems(QComboBox* combo) {
    QString longest;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).size() > longest.size()) longest = combo->itemText(i);
    const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const QSize box(combo->width() - arrow - 10, combo->height());
    const QFont fitted = FitCaptionFont(combo->font(), longest, box, false);
    if (fitted != combo->font()) combo->setFont(fitted);
}

}  // namespace tavio
