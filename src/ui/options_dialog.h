#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "resources/resource_set.h"
#include "ui/options_dialog_values.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;

namespace tavio {

// The options dialog (template 103): the settings the main window does not show. It edits a
// copy of the values; whoever runs it applies them after OK.
class CTavioOption : public QDialog {
    Q_OBJECT
public:
    CTavioOption(const ResourceSet& set, const OptionValues& values, QWidget* parent = nullptr);

    // False when the template or one of its controls is missing.
    bool Valid() const { return m_valid; }
    // The values as the controls last gave them (after OK: what was confirmed).
    const OptionValues& Values() const { return m_values; }

    // Controls -> values (with their limits), and values -> controls.
    void ReadControls();
    void WriteControls();

    // The folder picker of button 1087; BrowseForFolder unless a test puts its own here.
    using FolderChooser = std::function<std::string(QWidget* owner, const QString& title,
                                                    const std::string& initial)>;
    void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    void accept() override;

private:
    void OnSerialColumnEdited();
    void OnChooseLumexFolder();

    struct Controls {
        QSlider* detect;             // 1052
        QCheckBox* bilinear;         // 1058
        QSlider* scene;              // 1057
        QSlider* jpegQuality;        // 1059
        QSlider* strip;              // 1056
        QSlider* thumbQuality;       // 1060
        QLineEdit* extensions;       // 1068
        QLineEdit* videoExtensions;  // 1069
        QLineEdit* serialChar;       // 1072
        QLineEdit* serialColumn;     // 1071
        QCheckBox* flyingPictures;   // 1074
        QCheckBox* smartCopy;        // 1083
        QCheckBox* lumexSupport;     // 1085
        QLineEdit* lumexFolder;      // 1086
        QCheckBox* alwaysSerial;     // 1089
        QCheckBox* otherThanDcim;    // 1096
    };
    Controls m_c{};
    QButtonGroup* m_caseGroup = nullptr;  // 1079, 1080, 1081
    bool m_valid = false;
    OptionValues m_values;
    FolderChooser m_chooseFolder;
};

}  // namespace tavio
