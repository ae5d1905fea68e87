#pragma once

#include <QDialog>

#include "resources/resource_set.h"

class QPlainTextEdit;

namespace tavio {

// The naming-rules window (template 154): a tool window whose read-only edit 1091 lists the
// naming codes. Made once with the main window and kept: its close button, Enter and Escape
// only hide it.
class CNamigRulesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNamigRulesDlg(const ResourceSet& set, QWidget* parent = nullptr);

    bool Valid() const { return m_text != nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace tavio
