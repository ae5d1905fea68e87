#include "ui/control_exchange.h"

#include <QButtonGroup>
#include <algorithm>

#include "naming/normalize.h"

namespace tavio {

namespace {

enum class Cleaning { kFolderList, kFolder, kPattern };

struct TextRow {
    QLineEdit* MainControls::*control;
    std::string JobSettings::*field;
    Cleaning cleaning;
};

// The folder and pattern edits, in the order they are read and written. Several output
// folders may be typed into 1003, so its items are completed one by one: completing only the
// last one would run the first folder into the file names.
const TextRow kTextRows[] = {
    {&MainControls::sourceFolders, &JobSettings::indir, Cleaning::kFolderList},
    {&MainControls::outputFolders, &JobSettings::outdir, Cleaning::kFolderList},
    {&MainControls::thumbFolder, &JobSettings::thumbdir, Cleaning::kFolder},
    {&MainControls::videoFolders, &JobSettings::video_dir, Cleaning::kFolderList},
    {&MainControls::naming, &JobSettings::naming, Cleaning::kPattern},
    {&MainControls::thumbNaming, &JobSettings::thumbnaming, Cleaning::kPattern},
};

struct SizeRow {
    QLineEdit* MainControls::*control;
    int JobSettings::*field;
};

const SizeRow kSizeRows[] = {
    {&MainControls::thumbWidth, &JobSettings::thumbwidth},
    {&MainControls::thumbHeight, &JobSettings::thumbheight},
};

struct CheckRow {
    QAbstractButton* (*control)(const MainControls&);
    int JobSettings::*field;
};

template <auto Member>
QAbstractButton* Button(const MainControls& c) {
    return c.*Member;
}

// Check boxes and radio buttons in the order they are read.
const CheckRow kReadChecks[] = {
    {Button<&MainControls::thumbnails>, &JobSettings::b_thumb},
    {Button<&MainControls::deleteOriginals>, &JobSettings::b_deleteok},
    {Button<&MainControls::rotate>, &JobSettings::b_orientation},
    {Button<&MainControls::ejectAfterCopy>, &JobSettings::b_eject},
    {Button<&MainControls::autoQuit>, &JobSettings::b_autoquit},
    {Button<&MainControls::confirm>, &JobSettings::b_confirm},
    {Button<&MainControls::autoStart>, &JobSettings::b_auto_start},
    {Button<&MainControls::autoDetect>, &JobSettings::b_auto_detect},
    {Button<&MainControls::manualDetect>, &JobSettings::b_manual_detect},
    {Button<&MainControls::addSerial>, &JobSettings::b_add_serial},
    {Button<&MainControls::noCopy>, &JobSettings::b_nocopy},
    {Button<&MainControls::overwrite>, &JobSettings::b_overwrite},
    {Button<&MainControls::videoFolder>, &JobSettings::b_video_dir},
};

// ... and the order they are written in.
const CheckRow kWriteChecks[] = {
    {Button<&MainControls::thumbnails>, &JobSettings::b_thumb},
    {Button<&MainControls::deleteOriginals>, &JobSettings::b_deleteok},
    {Button<&MainControls::rotate>, &JobSettings::b_orientation},
    {Button<&MainControls::ejectAfterCopy>, &JobSettings::b_eject},
    {Button<&MainControls::autoQuit>, &JobSettings::b_autoquit},
    {Button<&MainControls::confirm>, &JobSettings::b_confirm},
    {Button<&MainControls::autoStart>, &JobSettings::b_auto_start},
    {Button<&MainControls::videoFolder>, &JobSettings::b_video_dir},
    {Button<&MainControls::autoDetect>, &JobSettings::b_auto_detect},
    {Button<&MainControls::manualDetect>, &JobSettings::b_manual_detect},
    {Button<&MainControls::addSerial>, &JobSettings::b_add_serial},
    {Button<&MainControls::noCopy>, &JobSettings::b_nocopy},
    {Button<&MainControls::overwrite>, &JobSettings::b_overwrite},
};

void Clean(std::string& text, Cleaning cleaning) {
    switch (cleaning) {
        case Cleaning::kFolderList:
            NormalizeFolderList(text);
            break;
        case Cleaning::kFolder:
            NormalizeFolder(text);
            break;
        case Cleaning::kPattern:
            NormalizePattern(text);
            break;
    }
}

// Sets a button's check as the settings hold it. Radio buttons of one group are set one by one
// like check boxes, so that a file holding both or neither shows what it holds.
void SetCheck(QAbstractButton* button, bool checked) {
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive) group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive) group->setExclusive(true);
}

}  // namespace

int ClampedThumbnailSize(const QString& text) {
    const QString trimmed = text.trimmed();
    long long value = 0;
    int i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
        negative = trimmed[i++] == '-';
    for (; i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9'; ++i)
        value = std::min(value * 10 + (trimmed[i].unicode() - '0'), 1LL << 40);
    if (negative) value = -value;
    return static_cast<int>(std::clamp(value, 16LL, 3200LL));
}

void ReadControls(const MainControls& c, JobSettings& s, const std::string& carddir) {
    for (const TextRow& row : kTextRows) {
        std::string text = (c.*row.control)->text().toStdString();
        Clean(text, row.cleaning);
        s.*row.field = text;
    }
    for (const SizeRow& row : kSizeRows) {
        s.*row.field = ClampedThumbnailSize((c.*row.control)->text());
        (c.*row.control)->setText(QString::number(s.*row.field));
    }
    s.thumb_method = c.thumbMethod->currentIndex();
    for (const CheckRow& row : kReadChecks)
        s.*row.field = row.control(c)->isChecked() ? 1 : 0;
    WriteControls(c, s, carddir);
}

void WriteControls(const MainControls& c, const JobSettings& s, const std::string& carddir) {
    for (const TextRow& row : kTextRows) {
        QLineEdit* edit = c.*row.control;
        edit->setText(QString::fromStdString(s.*row.field));
        edit->setCursorPosition(0);  // a long folder shows its beginning
    }
    c.cardList->setPlainText(QString::fromStdString(carddir));
    for (const SizeRow& row : kSizeRows)
        (c.*row.control)->setText(QString::number(s.*row.field));
    c.thumbMethod->setCurrentIndex(s.thumb_method);
    for (const CheckRow& row : kWriteChecks)
        SetCheck(row.control(c), s.*row.field != 0);
}

}  // namespace tavio
