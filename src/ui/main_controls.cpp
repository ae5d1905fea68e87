#include "ui/main_controls.h"

#include "ui/control_access.h"

namespace tavio {

std::optional<MainControls> ResolveMainControls(const QWidget* dialog, std::string* problems) {
    ControlResolver r(dialog);
    MainControls c{};
    c.end = r.Take<QPushButton>(1);
    c.execute = r.Take<QPushButton>(1001);
    c.options = r.Take<QPushButton>(1061);
    c.save = r.Take<QPushButton>(1015);
    c.cancel = r.Take<QPushButton>(1022);
    c.confirm = r.Take<QCheckBox>(1066);
    c.autoQuit = r.Take<QCheckBox>(1019);
    c.autoDetect = r.Take<QRadioButton>(1035);
    c.manualDetect = r.Take<QRadioButton>(1036);
    c.cardList = r.Take<QPlainTextEdit>(1037);
    c.autoStart = r.Take<QCheckBox>(1097);
    c.eject = r.Take<QPushButton>(1041);
    c.sourceFolders = r.Take<QLineEdit>(1004);
    c.clearSource = r.Take<QPushButton>(1051);
    c.addSource = r.Take<QPushButton>(1047);
    c.deleteOriginals = r.Take<QCheckBox>(1008);
    c.ejectAfterCopy = r.Take<QCheckBox>(1014);
    c.outputFolders = r.Take<QLineEdit>(1003);
    c.chooseOutput = r.Take<QPushButton>(1049);
    c.videoFolder = r.Take<QCheckBox>(1090);
    c.videoFolders = r.Take<QLineEdit>(1073);
    c.naming = r.Take<QLineEdit>(1020);
    c.namingHelp = r.Take<QPushButton>(1092);
    c.thumbnails = r.Take<QCheckBox>(1009);
    c.thumbWidth = r.Take<QLineEdit>(1010);
    c.thumbHeight = r.Take<QLineEdit>(1013);
    c.thumbMethod = r.Take<QComboBox>(1094);
    c.padSwatch = r.Take<TemplateStatic>(1095);
    c.thumbFolder = r.Take<QLineEdit>(1005);
    c.chooseThumbFolder = r.Take<QPushButton>(1050);
    c.thumbNaming = r.Take<QLineEdit>(1021);
    c.thumbNamingHelp = r.Take<QPushButton>(1093);
    c.addSerial = r.Take<QRadioButton>(1030);
    c.noCopy = r.Take<QRadioButton>(1031);
    c.overwrite = r.Take<QRadioButton>(1039);
    c.rotate = r.Take<QCheckBox>(1012);
    c.progressPanel = r.Take<QWidget>(1023);
    c.counterPanel = r.Take<QWidget>(1075);
    c.countText = r.Take<QLabel>(1040);
    c.status = r.Take<QLabel>(1006);
    c.progress = r.Take<QProgressBar>(1000);
    c.strip = r.Take<QWidget>(1018);
    c.scene = r.Take<QWidget>(1048);
    c.help = r.Take<QPushButton>(1043);
    if (!r.Complete()) {
        if (problems) *problems = r.Problems().toStdString();
        return std::nullopt;
    }
    return c;
}

}  // namespace tavio
