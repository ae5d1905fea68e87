#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace tavio {

// Gives a made control its template number, by which the functions below find it.
void NumberControl(QWidget* control, int id);

// The control of that number in a dialog built from a template, or nullptr.
QWidget* FindControl(const QWidget* dialog, int id);
template <typename T>
T* FindControlAs(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControl(dialog, id));
}

// The number a template gave to a control; TAVIO_ID_STATIC for labels and group boxes.
int ControlId(const QWidget* control);

// Puts `replacement` where control `id` is (place, number, visibility, enabled state, stacking)
// and deletes the original. For drawing surfaces that need a widget of their own kind.
QWidget* ReplaceControl(QWidget* dialog, int id, QWidget* replacement);

// Sets the text of control `id` as SetDlgItemText does, for labels, edits, buttons and group
// boxes; "\r\n" line ends become line breaks. Answers false when there is no such control.
bool SetControlText(QWidget* dialog, int id, const QString& text);
// The text of control `id`; empty when there is none.
QString ControlText(const QWidget* dialog, int id);

// Resolves a window's controls once, each to its own widget type, so that the window's code
// holds typed pointers instead of looking numbers up again. Every control that is missing or of
// another kind is remembered, so a window can refuse to start with a template that does not
// match its code instead of failing later on a null control.
//
//   ControlResolver r(dialog);
//   controls.execute = r.Take<QPushButton>(1001);
//   controls.indir = r.Take<QLineEdit>(1004);
//   if (!r.Complete()) return error(r.Problems());
class ControlResolver {
public:
    explicit ControlResolver(const QWidget* dialog) : m_dialog(dialog) {}

    template <typename T>
    T* Take(int id) {
        QWidget* w = FindControl(m_dialog, id);
        T* typed = qobject_cast<T*>(w);
        if (!typed) m_problems.push_back({id, w != nullptr});
        return typed;
    }

    bool Complete() const { return m_problems.empty(); }
    // "control 1004 is missing; control 1009 is of another kind", or empty when complete.
    QString Problems() const;

private:
    struct Problem {
        int id;
        bool wrongKind;
    };
    const QWidget* m_dialog;
    std::vector<Problem> m_problems;
};

}  // namespace tavio
