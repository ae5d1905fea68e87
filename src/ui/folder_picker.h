#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;

namespace tavio {

// The folder picker: folders only, owned by `parent`, titled `title`, opening on `initial`
// (the picker's own choice when empty or missing). Answers the folder picked, as the picker
// gives it; an empty text when the picker was cancelled, which callers take as "no change".
std::string BrowseForFolder(QWidget* parent, const QString& title, const std::string& initial);

// The picker BrowseForFolder shows, not yet run: folders only, its kinds and dates in the
// windows' language.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title,
                                              const std::string& initial);

// Tests put their own picker here instead of a person; an empty function brings the real one
// back. Answers the picker it replaces.
using FolderPicker =
    std::function<std::string(QWidget* parent, const QString& title, const std::string& initial)>;
FolderPicker SetFolderPicker(FolderPicker picker);

}  // namespace tavio
