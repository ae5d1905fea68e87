#include "ui/control_exchange.h"

#include <QButtonGroup>
#include <algorithm>
#include <array>

#include "app/startup.h"

namespace tavio {

namespace {

struct TextRow {
    QLineEdit* MainControls::*control;
    std::string JobSettings::*field;
};

// The folder and pattern edits, in the order they are read and written; ReadControlValues
// cleans what they hold.
const TextRow kTextRows[] = {
    {&MainControls::sourceFolders, &JobSettings::indir},
    {&MainControls::outputFolders, &JobSettings::outdir},
    {&MainControls::thumbFolder, &JobSettings::thumbdir},
    {&MainControls::videoFolders, &JobSettings::video_dir},
    {&MainControls::naming, &JobSettings::naming},
    {&MainControls::thumbNaming, &JobSettings::thumbnaming},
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
    int written;  // place in the order of writing
};

template <auto Member>
QAbstractButton* Button(const MainControls& c) {
    return c.*Member;
}

// Check boxes and radio buttons in the order they are read. The window writes them in another
// order, with 1090 moved up behind 1097.
constexpr CheckRow kChecks[] = {
    {Button<&MainControls::thumbnails>, &JobSettings::b_thumb, 0},
    {Button<&MainControls::deleteOriginals>, &JobSettings::b_deleteok, 1},
    {Button<&MainControls::rotate>, &JobSettings::b_orientation, 2},
    {Button<&MainControls::ejectAfterCopy>, &JobSettings::b_eject, 3},
    {Button<&MainControls::autoQuit>, &JobSettings::b_autoquit, 4},
    {Button<&MainControls::confirm>, &JobSettings::b_confirm, 5},
    {Button<&MainControls::autoStart>, &JobSettings::b_auto_start, 6},
    {Button<&MainControls::autoDetect>, &JobSettings::b_auto_detect, 8},
    {Button<&MainControls::manualDetect>, &JobSettings::b_manual_detect, 9},
    {Button<&MainControls::addSerial>, &JobSettings::b_add_serial, 10},
    {Button<&MainControls::noCopy>, &JobSettings::b_nocopy, 11},
    {Button<&MainControls::overwrite>, &JobSettings::b_overwrite, 12},
    {Button<&MainControls::videoFolder>, &JobSettings::b_video_dir, 7},
};

// The rows of kChecks in the order of writing; every place is taken once or this does not
// compile.
constexpr auto kWriteOrder = [] {
    std::array<int, std::size(kChecks)> order{};
    std::array<bool, std::size(kChecks)> taken{};
    for (int i = 0; i < static_cast<int>(std::size(kChecks)); ++i) {
        const auto place = static_cast<std::size_t>(kChecks[i].written);
        if (place >= taken.size() || taken[place]) throw "a write place is missing or doubled";
        taken[place] = true;
        order[place] = i;
    }
    return order;
}();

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

void ReadControls(const MainControls& c, JobSettings& s, const std::string& carddir,
                  JobSettings* typed) {
    for (const TextRow& row : kTextRows)
        s.*row.field = (c.*row.control)->text().toStdString();
    for (const SizeRow& row : kSizeRows) {
        s.*row.field = ClampedThumbnailSize((c.*row.control)->text());
        (c.*row.control)->setText(QString::number(s.*row.field));
    }
    s.thumb_method = c.thumbMethod->currentIndex();
    for (const CheckRow& row : kChecks)
        s.*row.field = row.control(c)->isChecked() ? 1 : 0;
    if (typed) *typed = s;
    ReadControlValues(s);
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
    for (const int i : kWriteOrder)
        SetCheck(kChecks[i].control(c), s.*kChecks[i].field != 0);
}

}  // namespace tavio
