// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// Finds a compiled catalogue by language and installs it on the application. The user's languages
// are cut off at the first English one, the rest are looked for in a list of folders, and
// install() loads the file found. The menu's texts and Qt's own go the same way and differ in
// catalogue name and folders.
const QString MenuCatalogue = QStringLiteral("kivo-start-menu");
const QString QtCatalogue = QStringLiteral("qtbase");
const QString CatalogueFolder = QStringLiteral("kivo-start-menu/translations");

// "ru_RU" and then "ru" for each language before the first English one.
QStringList languagesBeforeEnglish(const QStringList &uiLanguages)
{
    QStringList languages;
    for (QString language : uiLanguages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString base = language.section(QLatin1Char('_'), 0, 0);
        if (base.isEmpty() || base == QLatin1String("en") || base == QLatin1String("C")) {
            break;
        }
        // The full name comes before its base: "ru-RU", "de", "en-US", "fr" give ru_RU, ru, de.
        // Here "de" is added twice and made single below, and "fr" is not reached, as it follows
        // English.
        languages << language << base;
    }
    languages.removeDuplicates();
    return languages;
}

QString findCatalogue(const QString &name, const QStringList &folders, const QStringList &languages)
{
    // Languages are the outer loop, so the user's first language in the last folder wins over the
    // second language in the first folder.
    for (const QString &language : languages) {
        for (const QString &folder : folders) {
            const QString path = folder + QLatin1Char('/') + name + QLatin1Char('_') + language + QStringLiteral(".qm");
            if (QFileInfo::exists(path)) {
                return path;
            }
        }
    }
    return QString();
}

// The translator belongs to the application object and goes with it.
bool install(const QString &name, const QString &path)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || path.isEmpty()) {
        return false;
    }
    // The object name marks a catalogue as installed: a second call changes nothing, even with
    // another path.
    if (app->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly)) {
        return true;
    }
    auto *translator = new QTranslator(app);
    translator->setObjectName(name);
    if (translator->load(path) && QCoreApplication::installTranslator(translator)) {
        return true;
    }
    // Left in place, the failed translator would be found by its name at the next call and count
    // as installed.
    delete translator;
    return false;
}

} // namespace

namespace Utils {

QString translationFile(const QStringList &uiLanguages)
{
    const QStringList languages = languagesBeforeEnglish(uiLanguages);
    if (languages.isEmpty()) {
        return QString(); // English comes first: the source texts
    }
    QStringList folders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, CatalogueFolder, QStandardPaths::LocateDirectory);
    if (QCoreApplication::instance()) { // a build tree's copy
        // Added last, so a catalogue of the same language in the data folders wins.
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + CatalogueFolder;
    }
    return findCatalogue(MenuCatalogue, folders, languages);
}

bool installTranslations()
{
    return install(MenuCatalogue, translationFile(QLocale().uiLanguages()));
}

bool installQtTranslations()
{
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    return install(QtCatalogue, findCatalogue(QtCatalogue, {folder}, languagesBeforeEnglish(QLocale().uiLanguages())));
}

} // namespace Utils
