#pragma once

#include <QDialog>
#include <string>

#include "resources/resource_set.h"

namespace tavio {

// The About box (template 100): the icon, the version text in the read-only edit 1088, the
// maker line and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(const ResourceSet& set, QWidget* parent = nullptr);

    bool Valid() const { return m_valid; }

private:
    bool m_valid = false;
    std::string m_version;
};

}  // namespace tavio
