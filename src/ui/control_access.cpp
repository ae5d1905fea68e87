#include "ui/control_access.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVariant>

#include "resources/resource_data.h"

namespace tavio {

namespace {

const char kControlIdProperty[] = "tavioControlId";

QString ObjectNameFor(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

}  // namespace

void NumberControl(QWidget* control, int id) {
    control->setProperty(kControlIdProperty, id);
    if (id != TAVIO_ID_STATIC) control->setObjectName(ObjectNameFor(id));
}

QWidget* FindControl(const QWidget* dialog, int id) {
    if (!dialog || id == TAVIO_ID_STATIC) return nullptr;
    return dialog->findChild<QWidget*>(ObjectNameFor(id), Qt::FindDirectChildrenOnly);
}

int ControlId(const QWidget* control) {
    const QVariant v = control ? control->property(kControlIdProperty) : QVariant();
    return v.isValid() ? v.toInt() : TAVIO_ID_STATIC;
}

QWidget* ReplaceControl(QWidget* dialog, int id, QWidget* replacement) {
    QWidget* old = FindControl(dialog, id);
    if (!old || !replacement) return nullptr;
    replacement->setParent(dialog);
    replacement->setGeometry(old->geometry());
    replacement->setEnabled(old->isEnabled());
    replacement->setHidden(old->isHidden());
    replacement->stackUnder(old);
    old->setObjectName(QString());
    delete old;
    NumberControl(replacement, id);
    return replacement;
}

bool SetControlText(QWidget* dialog, int id, const QString& text) {
    QWidget* w = FindControl(dialog, id);
    if (!w) return false;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(plain);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(plain);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        edit->setPlainText(plain);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(plain);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(plain);
    } else {
        w->setWindowTitle(plain);
    }
    return true;
}

QString ControlText(const QWidget* dialog, int id) {
    const QWidget* w = FindControl(dialog, id);
    if (!w) return QString();
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return edit->toPlainText();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return w->windowTitle();
}

QString ControlResolver::Problems() const {
    QStringList parts;
    for (const Problem& p : m_problems)
        parts << QStringLiteral("control %1 is %2")
                     .arg(p.id)
                     .arg(p.wrongKind ? QStringLiteral("of another kind")
                                      : QStringLiteral("missing"));
    return parts.join(QStringLiteral("; "));
}

}  // namespace tavio
