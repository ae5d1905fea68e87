#include "ui/folder_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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

std::string ShowFolderDialog(QWidget* parent, const QString& title, const std::string& initial) {
    QFileDialog dialog(parent, title, ExistingFolder(initial));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.front().toStdString();
}

}  // namespace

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
