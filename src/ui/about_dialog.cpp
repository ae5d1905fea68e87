#include "ui/about_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/dialog_builder.h"

namespace tavio {

namespace {

// The version text of the About box, as the design gives it.
constexpr char kAboutVersionText[] = "Tavio(x64) 1.60 Build Jan 30 2023 20:47:59";

}  // namespace

CAboutDlg::CAboutDlg(const ResourceSet& set, QWidget* parent)
    : QDialog(parent), m_version(kAboutVersionText) {
    if (!PopulateDialog(*this, set, 100)) return;
    ControlResolver r(this);
    auto* version = r.Take<QLineEdit>(1088);
    auto* ok = r.Take<QPushButton>(1);
    if (!r.Complete()) return;
    version->setText(QString::fromStdString(m_version));
    version->setCursorPosition(0);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_valid = true;
}

}  // namespace tavio
