#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavio {

QLocale TextLocale() {
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

std::unique_ptr<QTranslator> InstallQtTranslations(const QString& folder) {
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    QLocale::setDefault(TextLocale());
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets and dialogs that Tavio shows.
    if (!translator->load(TextLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), from) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

}  // namespace tavio
