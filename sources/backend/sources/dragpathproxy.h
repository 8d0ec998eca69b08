// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>

/**
 * Makes the desktop file that a settings module dragged out of the menu
 * carries: written into proxyDirPath (the user's temporary folder) at the
 * moment of the drag.
 */
class DragPathProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString proxyDirPath READ proxyDirPath WRITE setProxyDirPath NOTIFY proxyDirPathChanged)
public:
    using QObject::QObject;

    /** Ends with "/" once set; empty before. */
    QString proxyDirPath() const;
    /** Takes only an existing directory; anything else is logged and ignored. */
    void setProxyDirPath(const QString &path);

    /**
     * Writes a settings-module shortcut for the module named by the URL's host
     * ("kcm://module") and returns its path.
     * @param icon an icon (its theme name is used) or an icon name
     */
    Q_INVOKABLE QString kcmProxyPath(const QUrl &url, const QString &title, const QVariant &icon) const;

    /**
     * The text/uri-list entry for a dragged item: a path as its file URL, with
     * "#", "%" and blanks escaped (an entry of the menu directory as its
     * installed desktop file); anything else, such as a URL, unchanged.
     */
    Q_INVOKABLE QString uriListEntry(const QString &path) const;

Q_SIGNALS:
    void proxyDirPathChanged();

private:
    QString m_proxyDirPath;
};
