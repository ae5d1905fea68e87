#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <string>

#include "ui/template_controls.h"

namespace tavio {

// The controls of the main window (dialog 102), found once right after the dialog was built.
// Every pointer is set: a template that lacks one of them does not make a main window. The
// drawing surfaces are plain widgets: the progress panel and the 3D scene may put widgets of
// their own in their place (ReplaceControl) and then update the pointer.
struct MainControls {
    QPushButton* end;                // 1 "終了(&X)"
    QPushButton* execute;            // 1001
    QPushButton* options;            // 1061
    QPushButton* save;               // 1015
    QPushButton* cancel;             // 1022
    QCheckBox* confirm;              // 1066 b_confirm
    QCheckBox* autoQuit;             // 1019 b_autoquit
    QRadioButton* autoDetect;        // 1035 b_auto_detect
    QRadioButton* manualDetect;      // 1036 b_manual_detect
    QPlainTextEdit* cardList;        // 1037 carddir
    QCheckBox* autoStart;            // 1097 b_auto_start
    QPushButton* eject;              // 1041
    QLineEdit* sourceFolders;        // 1004 indir
    QPushButton* clearSource;        // 1051
    QPushButton* addSource;          // 1047
    QCheckBox* deleteOriginals;      // 1008 b_deleteok
    QCheckBox* ejectAfterCopy;       // 1014 b_eject
    QLineEdit* outputFolders;        // 1003 outdir
    QPushButton* chooseOutput;       // 1049
    QCheckBox* videoFolder;          // 1090 b_video_dir
    QLineEdit* videoFolders;         // 1073 video_dir
    QLineEdit* naming;               // 1020 naming
    QPushButton* namingHelp;         // 1092
    QCheckBox* thumbnails;           // 1009 b_thumb
    QLineEdit* thumbWidth;           // 1010 thumbwidth
    QLineEdit* thumbHeight;          // 1013 thumbheight
    QComboBox* thumbMethod;          // 1094 thumb_method
    TemplateStatic* padSwatch;       // 1095 thumbpad
    QLineEdit* thumbFolder;          // 1005 thumbdir
    QPushButton* chooseThumbFolder;  // 1050
    QLineEdit* thumbNaming;          // 1021 thumbnaming
    QPushButton* thumbNamingHelp;    // 1093
    QRadioButton* addSerial;         // 1030 b_add_serial
    QRadioButton* noCopy;            // 1031 b_nocopy
    QRadioButton* overwrite;         // 1039 b_overwrite
    QCheckBox* rotate;               // 1012 b_orientation
    QWidget* progressPanel;          // 1023
    QWidget* counterPanel;           // 1075
    QLabel* countText;               // 1040
    QLabel* status;                  // 1006
    QProgressBar* progress;          // 1000, never shown
    QWidget* strip;                  // 1018
    QWidget* scene;                  // 1048
    QPushButton* help;               // 1043
};

// Finds every control of MainControls in a dialog built from template 102. Nothing when any is
// missing or of another kind; `problems` then names each of them.
std::optional<MainControls> ResolveMainControls(const QWidget* dialog, std::string* problems);

}  // namespace tavio
