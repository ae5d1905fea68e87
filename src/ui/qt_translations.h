#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class QTranslator;

namespace tavio {

// The language of every text of the windows: that of the resource set's texts (Japanese, or
// English from an English resource library), whatever the rest of the locale says.
QLocale TextLocale(bool japanese = true);

// Makes Qt's own texts (the folder picker's, the colour dialog's, the message boxes' buttons)
// speak the windows' language and makes TextLocale() the default locale. For Japanese texts it
// loads Qt's translations from `folder` (Qt's translations folder when empty) into the
// application; English texts take Qt's own English, so nothing is loaded. Answers the installed
// translator, which takes its texts out again when destroyed, or nullptr when none is installed
// (Qt's English stays).
std::unique_ptr<QTranslator> InstallQtTranslations(bool japanese = true,
                                                   const QString& folder = QString());

}  // namespace tavio
