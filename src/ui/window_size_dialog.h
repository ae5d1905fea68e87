#pragma once

#include <QDialog>

#include "resources/resource_set.h"

class QCheckBox;

namespace tavio {

// The window-size dialog (template 153): check box 1090 chooses the small layout for the next
// start.
class CWsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWsDlg(const ResourceSet& set, QWidget* parent = nullptr);

    bool Valid() const { return m_check != nullptr; }
    // The check box's state: shown when the dialog opens, read back on OK.
    int m_miniSize = 0;

    void SetMiniSize(int miniSize);
    void accept() override;

private:
    QCheckBox* m_check = nullptr;
};

}  // namespace tavio
