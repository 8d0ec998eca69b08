// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivodirs.h"

#include "kivosession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString kivoHome()
{
    return QDir::homePath() + QStringLiteral("/.kivo");
}

QString standard(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

/**
 * The user's theme folder when it holds the session's theme file, else the
 * folder of the theme that the program ships, else the user's folder: a user
 * without a theme of their own still gets a readable menu.
 */
QString themeDir()
{
    const QString user = kivoHome() + QStringLiteral("/theme");
    const QString fileName
        = QStringLiteral("current.themerc") + QString::fromStdString(kivoSessionConfigSuffix(KivoSessionConfigTheme));
    if (QFileInfo::exists(user + QLatin1Char('/') + fileName)) {
        return user;
    }
    const QString shipped = QString::fromStdString(GetKivoDefaultThemeFile(fileName.toStdString()));
    return shipped.isEmpty() ? user : QFileInfo(shipped).absolutePath();
}

QString path(int id)
{
    switch (id) {
    case KivoDirConfig:
        return kivoHome();
    case KivoDirTheme:
        return themeDir();
    case KivoDirDesktop:
        return standard(QStandardPaths::DesktopLocation);
    case KivoDirDocuments:
        return standard(QStandardPaths::DocumentsLocation);
    case KivoDirTrash:
        return standard(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    case KivoDirTaskbar:
        return kivoHome() + QStringLiteral("/taskbar");
    case KivoDirHome:
        return QDir::homePath();
    case KivoDirVideos:
        return standard(QStandardPaths::MoviesLocation);
    case KivoDirMusic:
        return standard(QStandardPaths::MusicLocation);
    case KivoDirPictures:
        return standard(QStandardPaths::PicturesLocation);
    case KivoDirDownloads:
        return standard(QStandardPaths::DownloadLocation);
    case KivoDirAutostart:
        return standard(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    default:
        return QString();
    }
}

} // namespace

std::string GetKivoDir(int id)
{
    return QDir::cleanPath(path(id)).toStdString();
}

std::string GetKivoDataFile(const std::string &relative)
{
    // The XDG data directories first, then the "share" folder beside the
    // executable's, where a build tree keeps its copy.
    const QString name = QString::fromStdString(relative);
    QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
    if (found.isEmpty() && QCoreApplication::instance()) {
        const QString besideExecutable = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + name;
        if (QFileInfo::exists(besideExecutable)) {
            found = QFileInfo(besideExecutable).canonicalFilePath();
        }
    }
    return found.toStdString();
}

std::string GetKivoDefaultThemeFile(const std::string &name)
{
    return GetKivoDataFile("kivo-start-menu/theme/" + name);
}

std::string GetKivoHomeDir()
{
    return kivoHome().toStdString();
}
