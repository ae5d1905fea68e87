#include "ui/naming_rules_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "ui/dialog_builder.h"

namespace tavio {

CNamigRulesDlg::CNamigRulesDlg(const ResourceSet& set, QWidget* parent) : QDialog(parent) {
    if (!PopulateDialog(*this, set, 154)) return;
    setModal(false);
    m_text = FindControlAs<QPlainTextEdit>(this, 1091);
}

void CNamigRulesDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends the window as a dialog even though its OK button is hidden (Escape does so
    // already); ending only hides it.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tavio
