// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivodirs.h"

#include <QDir>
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

QString path(int id)
{
    switch (id) {
    case KivoDirConfig:
        return kivoHome();
    case KivoDirTheme:
        return kivoHome() + QStringLiteral("/theme");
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

std::string GetKivoHomeDir()
{
    return kivoHome().toStdString();
}
