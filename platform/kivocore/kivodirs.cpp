// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivodirs.h"

#include "kivosession.h"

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
 * The user's folder when it holds the file, else the folder of the program's
 * shipped default ("kivo-start-menu/" + shippedFolder in the XDG data
 * directories) when that has it, else the user's folder: a user without a
 * theme of their own still gets a readable one.
 */
QString userOrShipped(const QString &user, const QString &shippedFolder, const QString &fileName)
{
    if (QFileInfo::exists(user + QLatin1Char('/') + fileName)) {
        return user;
    }
    const QString shipped = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("kivo-start-menu/%1/%2").arg(shippedFolder, fileName));
    return shipped.isEmpty() ? user : QFileInfo(shipped).absolutePath();
}

QString path(int id)
{
    switch (id) {
    case KivoDirConfig:
        return userOrShipped(kivoHome(), QStringLiteral("config"), QStringLiteral("paletterc"));
    case KivoDirTheme:
        return userOrShipped(kivoHome() + QStringLiteral("/theme"), QStringLiteral("theme"),
            QStringLiteral("current.themerc")
                + QString::fromStdString(kivoSessionConfigSuffix(KivoSessionConfigTheme)));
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
