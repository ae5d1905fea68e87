#include "ui/caption_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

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

// The fonts a text may take when the dialog font is too wide for its room: horizontally
// condensed at the dialog's size first, and only then, as a last resort, smaller (from
// `largest_px` down), largest first. The Gothic fonts available here run wider than the ones the
// layouts were drawn with; condensing keeps every text whole without moving any control, and
// keeps neighbouring captions at one size.
std::vector<QFont> NarrowerFonts(const QFont& base, int largest_px) {
    const int size = base.pixelSize();
    std::vector<QFont> fonts;
    for (int px = std::min(size, largest_px); px >= std::max(8, size - 4); --px)
        for (int stretch = px == size ? 95 : 100; stretch >= 60; stretch -= 5) {
            QFont f = base;
            f.setPixelSize(px);
            f.setStretch(stretch);
            fonts.push_back(f);
        }
    return fonts;
}

// The first font with which `fits` holds: `base`, else the largest narrower one no larger than
// `largest_px`; the smallest one, which shows the most, when none does.
template <typename Fits>
QFont FirstFitting(const QFont& base, Fits fits, int largest_px = 1 << 20) {
    if (largest_px >= base.pixelSize() && fits(base)) return base;
    const std::vector<QFont> fonts = NarrowerFonts(base, largest_px);
    for (const QFont& f : fonts)
        if (fits(f)) return f;
    return fonts.empty() ? base : fonts.back();
}

QFont FitCaptionFont(const QFont& base, const QString& text, const QSize& box, bool wrap,
                     int largest_px = 1 << 20) {
    return FirstFitting(
        base, [&](const QFont& f) { return TextFits(f, text, box, wrap); }, largest_px);
}

// Lays `text` out in lines of `width`; answers the height it takes.
qreal LayOut(QTextLayout& layout, int width) {
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Japanese text may break between any two of its characters; a line of counts ("正常1個
// エラー0個") breaks only at its blanks, so that a count stays whole: a word joiner goes between
// two characters that are not blanks where one of them is Japanese.
bool IsJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

QString WithLineSeparators(const QString& text) {
    constexpr QChar kWordJoiner(0x2060);
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out += c == QLatin1Char('\n') ? QChar(QChar::LineSeparator) : c;
        if (i + 1 == text.size()) break;
        const QChar next = text[i + 1];
        if (!c.isSpace() && !next.isSpace() && !c.isSurrogate() && !next.isSurrogate() &&
            (IsJapanese(c) || IsJapanese(next)))
            out += kWordJoiner;
    }
    return out;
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

QFont CaptionFont(QWidget* w, const TavioControl& c, const QString& text, int largest_px) {
    const QFont base = w->font();
    if (text.isEmpty()) return base;
    const bool wrap = qobject_cast<QLabel*>(w) || (c.flags & TAVIO_MULTI_LINE);
    return FitCaptionFont(base, text, CaptionBox(w, w->contentsRect().size()), wrap, largest_px);
}

void FitCaption(QWidget* w, const TavioControl& c, const QString& text) {
    const QFont fitted = CaptionFont(w, c, text);
    if (fitted != w->font()) w->setFont(fitted);
}

void FitEditText(QLineEdit* edit, const QFont& base) {
    // The room QLineEdit leaves its text: the frame, its own margins of 2 pixels and the
    // cursor on either side.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins();
    const QSize box(edit->width() - 2 * frame - 2 * 2 - 1 - margins.left() - margins.right(),
                    edit->height());
    const QFont fitted = FitCaptionFont(base, edit->text(), box, false);
    if (fitted != edit->font()) edit->setFont(fitted);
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

QStringList WrappedLines(const QFont& font, const QString& text, int width) {
    const QString laid = WithLineSeparators(text);
    QTextLayout layout(laid, font);
    LayOut(layout, width);
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QString line = laid.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
        line.remove(QChar(0x2060));
        line.remove(QChar(QChar::LineSeparator));
        lines << line;
    }
    return lines;
}

QSize WrappedTextSize(const QFont& font, const QString& text, int width) {
    QTextLayout layout(WithLineSeparators(text), font);
    const qreal height = LayOut(layout, width);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return QSize(int(std::ceil(widest)), int(std::ceil(height)));
}

void DrawWrappedText(QPainter& painter, const QRect& room, const QString& text,
                     Qt::Alignment alignment) {
    QTextLayout layout(WithLineSeparators(text), painter.font());
    QTextOption option;
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    LayOut(layout, room.width());
    painter.save();
    painter.setClipRect(room);
    layout.draw(&painter, room.topLeft());
    painter.restore();
}

QFont FitWrappedTextFont(const QFont& base, const QString& text, const QSize& box) {
    return FirstFitting(base, [&](const QFont& f) {
        const QSize need = WrappedTextSize(f, text, box.width());
        return need.width() <= box.width() && need.height() <= box.height();
    });
}

}  // namespace tavio
