/*
 * Loads one fixed Qt translation, whatever the locale, and warns instead of failing when it cannot
 * be loaded.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace shell {

void installQtTranslations(QCoreApplication& app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Owned by app, because installTranslator does not take ownership.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), folder))
        QCoreApplication::installTranslator(translator);
    else
        qWarning("Qt's Portuguese translations are missing from %s", qUtf8Printable(folder));
}

} // namespace shell
