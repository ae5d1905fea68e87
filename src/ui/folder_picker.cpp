#include "ui/folder_picker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace tavio {

namespace {

FolderPicker& Picker() {
    static FolderPicker picker;
    return picker;
}

// The initial folder, or the nearest folder above it that exists: a setting may name a folder
// that its first job has yet to create (or a naming pattern).
QString ExistingFolder(const std::string& initial) {
    if (initial.empty() || initial[0] != '/') return {};
    QString path = QDir::cleanPath(QString::fromStdString(initial));
    while (!QFileInfo(path).isDir() && path != QStringLiteral("/"))
        path = QFileInfo(path).path();
    return path;
}

// The folder list's kinds and dates in the windows' language: Qt names a folder's kind in a
// context its Japanese translation does not hold (the translation has it for the file dialog),
// and dates the entries in the system's locale, not in the default one.
class FolderListTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kKindColumn && files->isDir(source))
            return QCoreApplication::translate("QFileDialog", "Folder");
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kKindColumn = 2;  // of QFileSystemModel: name, size, kind, date
    static constexpr int kDateColumn = 3;
};

// The widest text the date column shows: two-digit months, days and hours.
QString WidestDate(const QFontMetrics& fm) {
    QString widest;
    for (const int hour : {10, 11, 12, 20, 22, 23}) {
        const QString text = QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(hour, 58)),
                                                QLocale::ShortFormat);
        if (fm.horizontalAdvance(text) > fm.horizontalAdvance(widest)) widest = text;
    }
    return widest;
}

// The date column as wide as its widest date (Qt gives it a fixed width, which cuts a date in
// the middle), the kind column as wide as its text.
void FitListColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView* header = view->header();
    const QFontMetrics fm(view->font());
    // The item's margins on either side and a little air, as the view pads a cell.
    const int padding =
        2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
        fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    const int date = fm.horizontalAdvance(WidestDate(fm)) + padding;
    header->resizeSection(3, std::max(header->sectionSize(3), date));
    const int kind =
        fm.horizontalAdvance(QCoreApplication::translate("QFileDialog", "Folder")) + padding;
    header->resizeSection(2, std::max(header->sectionSize(2), kind));
}

std::string ShowFolderDialog(QWidget* parent, const QString& title, const std::string& initial) {
    const std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(parent, title, initial);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog->selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.front().toStdString();
}

}  // namespace

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title,
                                              const std::string& initial) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, ExistingFolder(initial));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setProxyModel(new FolderListTexts(dialog.get()));
    FitListColumns(*dialog);
    return dialog;
}

std::string BrowseForFolder(QWidget* parent, const QString& title, const std::string& initial) {
    if (Picker()) return Picker()(parent, title, initial);
    return ShowFolderDialog(parent, title, initial);
}

FolderPicker SetFolderPicker(FolderPicker picker) {
    FolderPicker previous = std::move(Picker());
    Picker() = std::move(picker);
    return previous;
}

}  // namespace tavio
