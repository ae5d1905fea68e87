#include "ui/template_controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

#include "ui/caption_fit.h"

namespace tavio {

TemplateStatic::TemplateStatic(Look look, bool sendsClicks, bool border, QWidget* parent)
    : QFrame(parent), m_look(look), m_sendsClicks(sendsClicks), m_border(border) {
    if (m_look == Look::Sunken) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }
}

void TemplateStatic::paintEvent(QPaintEvent* event) {
    if (m_look == Look::Sunken) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_look == Look::BlackFrame) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(r);
    } else if (m_look == Look::GreyFrame) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(m_border ? r.adjusted(1, 1, -1, -1) : r);
    }
    if (m_border) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(r);
    }
}

void TemplateStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (m_sendsClicks && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TemplateStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_sendsClicks && event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
        return;
    }
    QFrame::mouseDoubleClickEvent(event);
}

TemplateGroupBox::TemplateGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {
    setFocusPolicy(Qt::NoFocus);
}

QRect TemplateGroupBox::FrameRect() const {
    return rect().adjusted(0, QFontMetrics(font()).height() / 2, -kFrameLineWidth,
                           -kFrameLineWidth);
}

void TemplateGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    // An etched line: dark, with a light one just inside.
    const QRect frame = FrameRect();
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.translated(1, 1));
    const QString caption = title();
    if (caption.isEmpty()) return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    QRect text = fm.boundingRect(QRect(8, 0, width() - 16, fm.height()), flags, caption);
    text.setWidth(std::min(text.width(), width() - 16));
    p.fillRect(text.adjusted(-2, 0, 2, 0), palette().color(QPalette::Window));
    style()->drawItemText(&p, text, flags, palette(), isEnabled(), caption, QPalette::WindowText);
}

FittedText::FittedText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QFont FittedText::ShownFont() {
    Refit();
    return m_shownFont;
}

void FittedText::Refit() {
    if (text() == m_fittedText && size() == m_fittedSize) return;
    m_fittedText = text();
    m_fittedSize = size();
    m_shownFont = FitWrappedTextFont(font(), m_fittedText, contentsRect().size());
    setToolTip(m_fittedText);
}

void FittedText::paintEvent(QPaintEvent*) {
    Refit();
    QPainter p(this);
    p.setFont(m_shownFont);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    DrawWrappedText(p, contentsRect(), m_fittedText, alignment());
}

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();  // indicator and focus only; the caption is drawn wrapped below
    p.drawControl(QStyle::CE_CheckBox, opt);
    opt.text = caption;
    const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
    style()->drawItemText(
        &p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
        palette(), isEnabled(), caption, QPalette::WindowText);
}

SpinArrows::SpinArrows(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    setFocusPolicy(Qt::NoFocus);
}

void SpinArrows::SetRange(int minimum, int maximum) {
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
}

void SpinArrows::StepBy(int steps) {
    if (!m_buddy || !isEnabled()) return;
    bool ok = false;
    int value = m_buddy->text().trimmed().toInt(&ok);
    if (!ok) value = m_minimum;
    value = std::clamp(value + steps, m_minimum, m_maximum);
    const QString text = QString::number(value);
    if (m_buddy->text() != text) m_buddy->setText(text);  // the edit's change handler runs
    emit stepped(value);
}

void SpinArrows::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Two stacked buttons with arrows, drawn directly so the narrow control stays legible.
    const QRect up(0, 0, width(), height() / 2);
    const QRect down(0, height() / 2, width(), height() - height() / 2);
    for (const QRect& r : {up, down}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = r;
        button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = r.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(
            r == up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p,
            this);
    }
}

void SpinArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    StepBy(event->position().y() < height() / 2.0 ? 1 : -1);
    event->accept();
}

void SpinArrows::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) StepBy(delta > 0 ? 1 : -1);
    event->accept();
}

}  // namespace tavio
