// SPDX-License-Identifier: GPL-3.0-or-later
#include "dragpathproxy.h"

#include "kivologging.h"
#include "startmenuutils.h"
#include "utils.h"

#include <QFileInfo>
#include <QIcon>

QString DragPathProxy::proxyDirPath() const
{
    return m_proxyDirPath;
}

void DragPathProxy::setProxyDirPath(const QString &path)
{
    if (!QFileInfo(path).isDir()) {
        qCDebug(LOG_GENERAL) << "Not correct proxy dir path.";
        return;
    }
    if (path == m_proxyDirPath) {
        return;
    }
    m_proxyDirPath = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    // Also when only the "/" was missing: the caller set a new text.
    Q_EMIT proxyDirPathChanged();
}

QString DragPathProxy::kcmProxyPath(const QUrl &url, const QString &title, const QVariant &icon) const
{
    const QString iconName = icon.canConvert<QIcon>() ? icon.value<QIcon>().name() : icon.toString();
    const QString module = url.host(QUrl::FullyDecoded);
    Utils::createKcmShortcut(title, module, m_proxyDirPath, iconName);
    // The file name that the shortcut got: a title cannot name another folder.
    return m_proxyDirPath + Utils::fileNameFromTitle(title) + QStringLiteral(".desktop");
}

QString DragPathProxy::uriListEntry(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/'))) {
        return path;
    }
    return QString::fromLatin1(QUrl::fromLocalFile(StartMenuUtils::installedDesktopFile(path)).toEncoded());
}
