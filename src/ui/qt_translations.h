#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class QTranslator;

namespace tavio {

// The language of every text of the windows: Japanese, whatever LANG says.
QLocale TextLocale();

// Makes Qt's own texts (the folder picker's, the colour dialog's, the message boxes' buttons)
// speak the windows' language: loads Qt's translations for TextLocale() from `folder` (Qt's
// translations folder when empty) into the application and makes TextLocale() the default
// locale. Answers the installed translator, which takes its texts out again when destroyed, or
// nullptr when no translation is installed there (Qt's English stays).
std::unique_ptr<QTranslator> InstallQtTranslations(const QString& folder = QString());

}  // namespace tavio
