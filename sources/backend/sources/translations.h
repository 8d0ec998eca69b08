// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/*
 * The menu's texts in the user's language. The catalogues are in
 * "kivo-start-menu/translations" of the XDG data folders, or of the "share"
 * folder beside the executable's in a build tree. The source texts are
 * English, so the first English language in the user's list ends the search.
 */
namespace Utils {

/** The menu's catalogue for the first of @p uiLanguages ("ru-RU", "ru") that has one; empty when the texts stay
 * English. */
QString translationFile(const QStringList &uiLanguages);
/** Installs the menu's catalogue for the user's languages on the application, once; false when the texts stay English.
 */
bool installTranslations();
/**
 * Installs Qt's own texts in the user's language (the command line's help and errors), once. Only the front needs
 * this: the interface's libraries load them through KI18n.
 */
bool installQtTranslations();

} // namespace Utils
