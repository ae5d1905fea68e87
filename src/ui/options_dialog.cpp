/*
 * Fills the options dialog from a copy of the option values and gathers them back when it is
 * confirmed. The constructor resolves the controls, wires the buttons, then calls WriteControls;
 * OK runs accept, which calls ReadControls before the dialog closes. Both directions meet in
 * m_values, so whoever opened the dialog takes the result from Values(). The folder button makes
 * the same round trip while the dialog stays open. Until m_valid is set, both transfers do
 * nothing, because the control pointers may still be null.
 */
#include "ui/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <vector>

#include "resources/resource_library.h"
#include "ui/dialog_builder.h"
#include "ui/folder_picker.h"
#include "ui/template_controls.h"

namespace tavio {

namespace {

// The case radio buttons, in the order of their index.
constexpr int kCaseButtons[] = {1079, 1080, 1081};

// The length limits of the edits; longer texts cannot be typed.
constexpr int kExtensionsLimit = 256;
constexpr int kSerialCharLimit = 255;
constexpr int kSerialColumnLimit = 1;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Each early return leaves m_valid false, so the caller must ask Valid() before running the
// dialog.
CTavioOption::CTavioOption(const ResourceSet& set, const OptionValues& values, QWidget* parent)
    : QDialog(parent), m_values(values), m_chooseFolder(&BrowseForFolder) {
    if (!PopulateDialog(*this, set, 103)) return;
    // The lookups are judged together by Complete() below; no pointer taken here may be used
    // before that check.
    ControlResolver r(this);
    m_c.detect = r.Take<QSlider>(1052);
    m_c.bilinear = r.Take<QCheckBox>(1058);
    m_c.scene = r.Take<QSlider>(1057);
    m_c.jpegQuality = r.Take<QSlider>(1059);
    m_c.strip = r.Take<QSlider>(1056);
    m_c.thumbQuality = r.Take<QSlider>(1060);
    m_c.extensions = r.Take<QLineEdit>(1068);
    m_c.videoExtensions = r.Take<QLineEdit>(1069);
    m_c.serialChar = r.Take<QLineEdit>(1072);
    m_c.serialColumn = r.Take<QLineEdit>(1071);
    m_c.flyingPictures = r.Take<QCheckBox>(1074);
    m_c.smartCopy = r.Take<QCheckBox>(1083);
    m_c.lumexSupport = r.Take<QCheckBox>(1085);
    m_c.lumexFolder = r.Take<QLineEdit>(1086);
    m_c.alwaysSerial = r.Take<QCheckBox>(1089);
    m_c.otherThanDcim = r.Take<QCheckBox>(1096);
    auto* spin = r.Take<SpinArrows>(1070);
    auto* ok = r.Take<QPushButton>(1);
    auto* cancel = r.Take<QPushButton>(2);
    auto* chooseLumex = r.Take<QPushButton>(1087);
    std::vector<QRadioButton*> caseButtons;
    for (int id : kCaseButtons)
        caseButtons.push_back(r.Take<QRadioButton>(id));
    if (!r.Complete()) return;

    // Moved into a group of their own that answers by index.
    m_caseGroup = new QButtonGroup(this);
    // The id given to each button is its position in kCaseButtons, the same number extensionCase
    // holds: 1079 answers 0, 1080 answers 1 and 1081 answers 2. Reordering the array would change
    // the meaning of stored settings.
    for (int i = 0; i < 3; ++i)
        m_caseGroup->addButton(caseButtons[size_t(i)], i);

    m_c.extensions->setMaxLength(kExtensionsLimit);
    m_c.serialChar->setMaxLength(kSerialCharLimit);
    // One character is enough for a count that ends at 6.
    m_c.serialColumn->setMaxLength(kSerialColumnLimit);
    // Up counts up; the change handler keeps the count in 1..6 whatever is typed.
    spin->SetRange(1, 6);

    // accept is virtual, so OK reaches the override that reads the controls first.
    connect(ok, &QPushButton::clicked, this, &CTavioOption::accept);
    connect(cancel, &QPushButton::clicked, this, &CTavioOption::reject);
    connect(chooseLumex, &QPushButton::clicked, this, [this] { OnChooseLumexFolder(); });
    // Connected before the first WriteControls, so a count filled in from the values passes
    // through the same limit as a typed one.
    connect(m_c.serialColumn, &QLineEdit::textChanged, this, [this] { OnSerialColumnEdited(); });
    // Must come before WriteControls, which returns at once while this is false.
    m_valid = true;
    WriteControls();
}

void CTavioOption::WriteControls() {
    if (!m_valid) return;
    // Sliders show a position outside 0..100 at the nearer end by themselves.
    m_c.detect->setValue(m_values.detectPosition);
    m_c.bilinear->setChecked(m_values.bilinear != 0);
    m_c.scene->setValue(m_values.scenePosition);
    m_c.jpegQuality->setValue(m_values.jpegQuality);
    m_c.strip->setValue(m_values.stripPosition);
    m_c.thumbQuality->setValue(m_values.thumbQuality);
    m_c.extensions->setText(Q(m_values.extensions));
    m_c.videoExtensions->setText(Q(m_values.videoExtensions));
    m_c.serialChar->setText(Q(m_values.serialChar));
    m_c.serialColumn->setText(Q(m_values.serialColumn));
    m_c.flyingPictures->setChecked(m_values.flyingPictures != 0);
    // button() gives null for an index outside 0..2. Such a value leaves the three buttons
    // unchecked, and ReadControls then keeps the index.
    if (QAbstractButton* b = m_caseGroup->button(m_values.extensionCase)) b->setChecked(true);
    m_c.smartCopy->setChecked(m_values.smartCopy != 0);
    m_c.lumexSupport->setChecked(m_values.lumexSupport != 0);
    m_c.lumexFolder->setText(Q(m_values.lumexFolder));
    m_c.alwaysSerial->setChecked(m_values.alwaysSerial != 0);
    m_c.otherThanDcim->setChecked(m_values.otherThanDcim != 0);
    // Long lists show from their start, as a freshly filled edit does.
    for (QLineEdit* edit : {m_c.extensions, m_c.videoExtensions, m_c.serialChar, m_c.lumexFolder})
        edit->setCursorPosition(0);
}

void CTavioOption::ReadControls() {
    if (!m_valid) return;
    OptionValues& v = m_values;
    v.detectPosition = m_c.detect->value();
    v.bilinear = m_c.bilinear->isChecked();
    v.scenePosition = m_c.scene->value();
    v.jpegQuality = m_c.jpegQuality->value();
    v.stripPosition = m_c.strip->value();
    v.thumbQuality = m_c.thumbQuality->value();
    v.extensions = m_c.extensions->text().toStdString();
    v.videoExtensions = m_c.videoExtensions->text().toStdString();
    v.serialChar = m_c.serialChar->text().toStdString();
    // Stored as the limited number written out again, so an empty edit gives "1" and not an empty
    // text.
    v.serialColumn = std::to_string(SerialColumnFromText(m_c.serialColumn->text().toStdString()));
    v.flyingPictures = m_c.flyingPictures->isChecked();
    // A stored case index that no button shows stays as it was.
    if (m_caseGroup->checkedId() >= 0) v.extensionCase = m_caseGroup->checkedId();
    v.smartCopy = m_c.smartCopy->isChecked();
    v.lumexSupport = m_c.lumexSupport->isChecked();
    v.lumexFolder = m_c.lumexFolder->text().toStdString();
    v.alwaysSerial = m_c.alwaysSerial->isChecked();
    v.otherThanDcim = m_c.otherThanDcim->isChecked();
}

// The values are read before the base class ends the dialog, so they are current when exec()
// returns. Cancel does not pass through here, yet m_values may already hold edits read by the
// folder button; the values count only after OK.
void CTavioOption::accept() {
    ReadControls();
    QDialog::accept();
}

// Typing 9 gives "6", and clearing the edit gives "1" at once. setText raises textChanged again;
// that second pass finds the text equal and stops.
void CTavioOption::OnSerialColumnEdited() {
    const QString shown =
        QString::number(SerialColumnFromText(m_c.serialColumn->text().toStdString()));
    // Written only when it differs, so the change this causes settles at once.
    if (m_c.serialColumn->text() != shown) m_c.serialColumn->setText(shown);
}

void CTavioOption::OnChooseLumexFolder() {
    // WriteControls below refills the whole dialog from m_values, so edits not read first would be
    // overwritten by older values. This also starts the picker at the folder now typed in the
    // edit.
    ReadControls();
    const std::string chosen = m_chooseFolder(this, Q(ResourceString(141)), m_values.lumexFolder);
    if (chosen.empty()) return;  // cancelled: nothing changes
    m_values.lumexFolder = chosen;
    WriteControls();
}

}  // namespace tavio
