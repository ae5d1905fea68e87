#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace tavio {

// A static control of a template (frame, grey frame, sunken panel) that can report clicks and
// that the program draws into. Frames are the drawing surfaces of the main window.
class TemplateStatic : public QFrame {
    Q_OBJECT
public:
    enum class Look { Plain, BlackFrame, GreyFrame, Sunken };
    TemplateStatic(Look look, bool sendsClicks, bool border, QWidget* parent);

    bool SendsClicks() const { return m_sendsClicks; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Look m_look;
    bool m_sendsClicks;
    bool m_border;
};

// A group box drawn as dialogs draw them: the caption sits on the top line of the frame, so
// the frame encloses the place the layout gives it.
class TemplateGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TemplateGroupBox(const QString& title, QWidget* parent);

    // The rectangle the etched frame runs along, in the box's coordinates: a dark line on it
    // and a light one a pixel inside, so each side takes kFrameLineWidth pixels.
    QRect FrameRect() const;
    static constexpr int kFrameLineWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label whose text the program writes (the status and count texts): every text shows whole
// in the label's room, wrapped, in the dialog font where it fits, else in a condensed or
// smaller one; a path wider than the room wraps too. The whole text is its tool tip.
class FittedText : public QLabel {
    Q_OBJECT
public:
    explicit FittedText(QWidget* parent);

    // The font the current text is shown with.
    QFont ShownFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Refit();

    QString m_fittedText;
    QSize m_fittedSize;
    QFont m_shownFont;
};

// A check box whose caption wraps within its width, as a multi-line button does.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    WrappingCheckBox(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An up-down control bound to the edit created before it: its arrows step the edit's number.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    SpinArrows(QLineEdit* buddy, QWidget* parent);

    QLineEdit* Buddy() const { return m_buddy; }
    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    // Adds `steps` to the buddy's number, kept within the range.
    void StepBy(int steps);

signals:
    void stepped(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QLineEdit> m_buddy;
    int m_minimum = 0;
    int m_maximum = 100;
};

}  // namespace tavio
