#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavio {

QLocale TextLocale(bool japanese) {
    return japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                    : QLocale(QLocale::English, QLocale::UnitedStates);
}

std::unique_ptr<QTranslator> InstallQtTranslations(bool japanese, const QString& folder) {
    QLocale::setDefault(TextLocale(japanese));
    if (!japanese) return nullptr;
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets and dialogs that Tavio shows.
    if (!translator->load(TextLocale(true), QStringLiteral("qtbase"), QStringLiteral("_"), from) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

}  // namespace tavio
