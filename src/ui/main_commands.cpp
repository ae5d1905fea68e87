// The main window's commands: one small handler per control or menu entry, connected from one
// table.

#include <QComboBox>

#include "engine/card_ejector.h"
#include "naming/normalize.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"
#include "ui/dialog_builder.h"
#include "ui/folder_picker.h"
#include "ui/help.h"
#include "ui/job_runner.h"
#include "ui/main_window.h"

namespace tavio {

namespace {

QString Text(int id) {
    return QString::fromStdString(ResourceString(id));
}

struct CommandRow {
    int command;  // control number or menu entry
    void (CTavioDlg::*handler)();
};

const CommandRow kCommands[] = {
    {1, &CTavioDlg::accept},             // 終了: ends the window unless a job runs
    {1001, &CTavioDlg::OnExecute},       // 実行
    {80, &CTavioDlg::OnExecute},         // the menu's 実行
    {1061, &CTavioDlg::OnOptions},       // オプション...
    {32, &CTavioDlg::OnOptions},         // the menu's オプション...
    {81, &CTavioDlg::OnWindowSize},      // ウィンドウサイズ変更...
    {82, &CTavioDlg::OnWebPage},         // Tavio's own help page
    {16, &CTavioDlg::OnAbout},           // Tavio について
    {1022, &CTavioDlg::OnCancelJob},     // 中止
    {64, &CTavioDlg::OnCancelJob},       // the menu's 中止 cancels as the button does
    {1015, &CTavioDlg::OnSaveSettings},  // 設定保存
    {48, &CTavioDlg::OnSaveSettings},
    {1043, &CTavioDlg::OnHelp},  // "?" and F1
    {1041, &CTavioDlg::OnEject},
    {1092, &CTavioDlg::ShowNamingRules},  // naming help beside the file pattern
    {1093, &CTavioDlg::ShowNamingRules},  // and beside the thumbnail pattern
    {1047, &CTavioDlg::OnAddSource},
    {1051, &CTavioDlg::OnClearSource},
    {1049, &CTavioDlg::OnChooseOutput},
    {1050, &CTavioDlg::OnChooseThumbFolder},
    {1039, &CTavioDlg::OnOverwriteWarning},
};

// Edits whose every change is read at once.
const int kLiveEdits[] = {1004, 1003, 1020, 1005, 1021};

}  // namespace

void CTavioDlg::ConnectCommands() {
    for (const CommandRow& row : kCommands)
        if (auto* button = FindControlAs<QAbstractButton>(this, row.command))
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = row.command] { RunCommand(id); });
    for (int id : kLiveEdits)
        connect(FindControlAs<QLineEdit>(this, id), &QLineEdit::textChanged, this,
                [this, id] { OnLiveEdit(id); });
    connect(m_c.autoDetect, &QAbstractButton::clicked, this, [this] { OnSourceMode(true); });
    connect(m_c.manualDetect, &QAbstractButton::clicked, this, [this] { OnSourceMode(false); });
    connect(m_c.thumbnails, &QAbstractButton::clicked, this, [this] { UpdateControlStates(); });
    connect(m_c.videoFolder, &QAbstractButton::clicked, this, [this] { UpdateControlStates(); });
    connect(m_c.thumbMethod, &QComboBox::activated, this, [this](int i) { OnThumbMethod(i); });
    connect(m_c.padSwatch, &TemplateStatic::clicked, this, [this] { OnPaddingColour(); });
}

void CTavioDlg::RunCommand(int command) {
    for (const CommandRow& row : kCommands)
        if (row.command == command) {
            (this->*row.handler)();
            return;
        }
}

void CTavioDlg::OnExecute() {
    // A job's thread may still be finishing after the job has cleared m_running: it counts as
    // running until its end is handled, so that no second thread is started over it.
    if (m_running || JobThreadAlive()) return;
    m_panels.ShowSceneClockLive();
    m_droppedCount = 0;
    m_dropped.clear();
    ReadControls();
    if (m_settings.b_auto_detect && m_carddir.empty()) {
        ShowMessageBox(Text(127), MessageIcon::kError);
        return;
    }
    StartJob();
}

bool CTavioDlg::OnDrop(const std::vector<std::string>& paths) {
    if (m_running || JobThreadAlive()) {
        ShowMessageBox(Text(128), MessageIcon::kError);
        return false;
    }
    ReadControls();
    m_dropped = paths;
    m_droppedCount = static_cast<int>(paths.size());
    StartJob();
    return true;
}

void CTavioDlg::OnCancelJob() {
    if (!m_running) return;
    m_job->Cancel();
    m_c.cancel->setEnabled(false);
}

void CTavioDlg::OnSaveSettings() {
    ReadControls();
    SaveSettings(m_start.settings_file, m_settings);
    SetStatusText(Text(129));
}

void CTavioDlg::OnHelp() {
    std::string error;
    if (!OpenHelp(m_start.resources.TextsAreJapanese(), &error)) ReportHelpNotOpened(error);
}

void CTavioDlg::ReportHelpNotOpened(const std::string& error) {
    ShowMessageBox(Text(kTextHelpNotOpened) + QString::fromStdString(error), MessageIcon::kWarning);
}

void CTavioDlg::OnEject() {
    if (!m_settings.b_auto_detect) return;
    if (m_carddir.empty()) {
        ShowMessageBox(Text(131), MessageIcon::kError);
        return;
    }
    // The ejector reports each drive it cannot eject in a box of its own.
    m_ejector->EjectCards(std::string(m_carddir), Display());
    RefreshCardList();
    ShowCardList();
}

void CTavioDlg::OnAddSource() {
    ReadControls();
    const std::string chosen = BrowseForFolder(this, Text(132), std::string());
    if (chosen.empty()) return;
    std::string& indir = m_settings.indir;
    if (!indir.empty() && indir.back() != ',') indir += ',';
    indir += chosen;
    NormalizeFolderList(indir);
    WriteControls();
    SceneSources(indir);
}

void CTavioDlg::OnClearSource() {
    ReadControls();
    // Each press takes the last folder off the list; the last one left empties it.
    std::string& indir = m_settings.indir;
    const std::size_t comma = indir.rfind(',');
    indir = (comma != std::string::npos && comma > 0) ? indir.substr(0, comma) : std::string();
    NormalizeFolderList(indir);
    WriteControls();
    SceneSources(indir);
}

void CTavioDlg::ChooseFolderSetting(int title, std::string& setting) {
    ReadControls();
    const std::string chosen = BrowseForFolder(this, Text(title), setting);
    if (chosen.empty()) return;
    // The whole setting is replaced; the edit's change handler cleans it.
    setting = chosen;
    WriteControls();
}

void CTavioDlg::OnChooseOutput() {
    ChooseFolderSetting(133, m_settings.outdir);
}

void CTavioDlg::OnChooseThumbFolder() {
    ChooseFolderSetting(134, m_settings.thumbdir);
}

void CTavioDlg::OnOverwriteWarning() {
    // On every click: overwriting can leave one photo of several with the same name, so the
    // originals must not be deleted behind it. The user may check deletion again.
    ShowMessageBox(Text(140), MessageIcon::kWarning);
    m_settings.b_deleteok = 0;
    m_c.deleteOriginals->setChecked(false);
}

void CTavioDlg::OnPaddingColour() {
    if (!m_c.padSwatch->isEnabled()) return;
    const auto pad = static_cast<unsigned>(m_settings.thumbpad);
    const QColor current(pad & 0xFF, (pad >> 8) & 0xFF, (pad >> 16) & 0xFF);
    const QColor chosen = m_colourPicker(this, current);
    if (chosen.isValid())
        m_settings.thumbpad = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    update();
    m_c.padSwatch->update();
}

void CTavioDlg::OnSourceMode(bool automatic) {
    if (automatic) RefreshCardList();
    ReadControls();
    UpdateControlStates();
    SceneSources(automatic ? m_carddir : m_settings.indir);
}

void CTavioDlg::OnThumbMethod(int index) {
    m_settings.thumb_method = index;
    UpdateControlStates();
    update();
    m_c.padSwatch->update();
}

void CTavioDlg::OnLiveEdit(int control) {
    const auto text = [this](int id) {
        return FindControlAs<QLineEdit>(this, id)->text().toStdString();
    };
    // Each edit's text is cleaned as reading the controls would clean it; the edit itself keeps
    // what the user typed.
    switch (control) {
        case 1004: {
            std::string indir = text(1004);
            NormalizeFolderList(indir);
            m_settings.indir = indir;
            SceneSources(m_settings.b_auto_detect ? m_carddir : m_settings.indir);
            break;
        }
        case 1003: {
            std::string outdir = text(1003);
            NormalizeFolderList(outdir);
            if (outdir == m_settings.outdir) return;
            m_settings.outdir = outdir;
            ShowNamingPreview(false);
            break;
        }
        case 1020: {
            std::string naming = text(1020);
            NormalizePattern(naming);
            if (naming == m_settings.naming) return;
            m_settings.naming = naming;
            ShowNamingPreview(false);
            break;
        }
        case 1005: {
            if (!m_c.thumbnails->isChecked()) return;
            std::string thumbdir = text(1005);
            NormalizeFolder(thumbdir);
            if (thumbdir == m_settings.thumbdir) return;
            m_settings.thumbdir = thumbdir;
            ShowNamingPreview(true);
            break;
        }
        case 1021: {
            if (!m_c.thumbnails->isChecked()) return;
            std::string thumbnaming = text(1021);
            NormalizePattern(thumbnaming);
            if (thumbnaming == m_settings.thumbnaming) return;
            m_settings.thumbnaming = thumbnaming;
            ShowNamingPreview(true);
            break;
        }
        default:
            break;
    }
}

}  // namespace tavio
