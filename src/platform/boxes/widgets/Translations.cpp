/*
 * Loads a translation catalogue and installs it in one step, keeping no translator if either part
 * fails.
 */
#include "platform/boxes/widgets/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ombrix {

QTranslator *installQtFrenchTranslations()
{
    // The application object must exist already, since it becomes the translator's parent.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace ombrix
