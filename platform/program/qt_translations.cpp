/*
 * Loads Qt's own "qtbase" translation for the desktop locale from Qt's translations folder and
 * installs it.
 */
#include "platform/program/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> install_qt_translations(const QLocale& desktop)
{
    auto translator = std::make_unique<QTranslator>();
    // A failed load or install returns null, and the translator is freed as it goes.
    if (!translator->load(desktop, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}
