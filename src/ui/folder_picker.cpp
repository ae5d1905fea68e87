#include "ui/folder_picker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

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
