#include "ui/main_controls.h"

#include "ui/dialog_builder.h"

namespace tavio {

namespace {

class Resolver {
public:
    explicit Resolver(const QWidget* dialog) : m_dialog(dialog) {}

    template <typename T>
    void operator()(T*& slot, int id) {
        slot = FindControlAs<T>(m_dialog, id);
        if (!slot && m_missing.empty())
            m_missing =
                "control " + std::to_string(id) + " (" + T::staticMetaObject.className() + ")";
    }
    const std::string& Missing() const { return m_missing; }

private:
    const QWidget* m_dialog;
    std::string m_missing;
};

}  // namespace

std::optional<MainControls> ResolveMainControls(const QWidget* dialog, std::string* missing) {
    MainControls c{};
    Resolver r(dialog);
    r(c.end, 1);
    r(c.execute, 1001);
    r(c.options, 1061);
    r(c.save, 1015);
    r(c.cancel, 1022);
    r(c.confirm, 1066);
    r(c.autoQuit, 1019);
    r(c.autoDetect, 1035);
    r(c.manualDetect, 1036);
    r(c.cardList, 1037);
    r(c.autoStart, 1097);
    r(c.eject, 1041);
    r(c.sourceFolders, 1004);
    r(c.clearSource, 1051);
    r(c.addSource, 1047);
    r(c.deleteOriginals, 1008);
    r(c.ejectAfterCopy, 1014);
    r(c.outputFolders, 1003);
    r(c.chooseOutput, 1049);
    r(c.videoFolder, 1090);
    r(c.videoFolders, 1073);
    r(c.naming, 1020);
    r(c.namingHelp, 1092);
    r(c.thumbnails, 1009);
    r(c.thumbWidth, 1010);
    r(c.thumbHeight, 1013);
    r(c.thumbMethod, 1094);
    r(c.padSwatch, 1095);
    r(c.thumbFolder, 1005);
    r(c.chooseThumbFolder, 1050);
    r(c.thumbNaming, 1021);
    r(c.thumbNamingHelp, 1093);
    r(c.addSerial, 1030);
    r(c.noCopy, 1031);
    r(c.overwrite, 1039);
    r(c.rotate, 1012);
    r(c.progressPanel, 1023);
    r(c.counterPanel, 1075);
    r(c.countText, 1040);
    r(c.status, 1006);
    r(c.progress, 1000);
    r(c.strip, 1018);
    r(c.scene, 1048);
    r(c.help, 1043);
    if (!r.Missing().empty()) {
        if (missing) *missing = r.Missing();
        return std::nullopt;
    }
    return c;
}

}  // namespace tavio
