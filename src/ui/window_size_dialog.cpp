/*
 * Builds the dialog from its template and carries the check box's state to m_miniSize when OK is
 * pressed; Cancel leaves m_miniSize alone.
 */
#include "ui/window_size_dialog.h"

#include <QCheckBox>
#include <QPushButton>

#include "ui/dialog_builder.h"

namespace tavio {

CWsDlg::CWsDlg(const ResourceSet& set, QWidget* parent) : QDialog(parent) {
    if (!PopulateDialog(*this, set, 153)) return;
    ControlResolver r(this);
    auto* check = r.Take<QCheckBox>(1090);
    auto* ok = r.Take<QPushButton>(1);
    auto* cancel = r.Take<QPushButton>(2);
    if (!r.Complete()) return;
    connect(ok, &QPushButton::clicked, this, &CWsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Set last, so Valid() is true only when the template and all three controls were found.
    m_check = check;
}

void CWsDlg::SetMiniSize(int miniSize) {
    m_miniSize = miniSize;
    if (m_check) m_check->setChecked(miniSize != 0);
}

void CWsDlg::accept() {
    if (m_check) m_miniSize = m_check->isChecked() ? 1 : 0;
    QDialog::accept();
}

}  // namespace tavio
