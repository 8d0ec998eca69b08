// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <KDirWatch>

#include <QObject>
#include <QStringList>

/**
 * The start menu's own settings, from "kivo-start-menurc" in the user's
 * configuration folder (group "General"), which the menu's settings module
 * writes. Values hold their defaults until load(); with autoRefresh the file is
 * watched (also when an editor replaces it) and loaded again on every change.
 * Each property notifies only when its value changes.
 *
 * Keys (menusettingsbase.kcfg): Tabs (list of tab ids), DefaultTab,
 * EnableAnimation, ShowTooltips, AppsMode ("tree", "cats" or "names"),
 * SortCategoriesAlphabetically, SortAppsAlphabetically. Unknown tab ids and view modes are dropped for the
 * defaults; a start tab that is not shown gives way to the first shown one.
 */
class MenuSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool autoRefresh READ autoRefresh WRITE setAutoRefresh NOTIFY autoRefreshChanged)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(QString defaultTab READ defaultTab NOTIFY defaultTabChanged)
    Q_PROPERTY(bool enableAnimation READ enableAnimation NOTIFY enableAnimationChanged)
    Q_PROPERTY(bool showTooltips READ showTooltips NOTIFY showTooltipsChanged)
    Q_PROPERTY(QString appsMode READ appsMode NOTIFY appsModeChanged)
    Q_PROPERTY(bool enableSortCategoriesAlphabatically READ enableSortCategoriesAlphabatically NOTIFY
            enableSortCategoriesAlphabaticallyChanged)
    Q_PROPERTY(
        bool enableSortAppsAlphabatically READ enableSortAppsAlphabatically NOTIFY enableSortAppsAlphabaticallyChanged)
public:
    explicit MenuSettings(QObject *parent = nullptr);

    /** The tabs a first start shows, in the tab bar's order of ids. */
    static QStringList allTabs();
    /** The settings file's path. */
    static QString filePath();

    bool autoRefresh() const;
    void setAutoRefresh(bool autoRefresh);
    QStringList tabs() const;
    QString defaultTab() const;
    bool enableAnimation() const;
    bool showTooltips() const;
    QString appsMode() const;
    bool enableSortCategoriesAlphabatically() const;
    bool enableSortAppsAlphabatically() const;

    /** Reads the file; a missing file or key gives the default. */
    Q_INVOKABLE void load();

Q_SIGNALS:
    void autoRefreshChanged();
    void tabsChanged();
    void defaultTabChanged();
    void enableAnimationChanged();
    void showTooltipsChanged();
    void appsModeChanged();
    void enableSortCategoriesAlphabaticallyChanged();
    void enableSortAppsAlphabaticallyChanged();

private:
    bool m_autoRefresh = false;
    QStringList m_tabs;
    QString m_defaultTab;
    bool m_enableAnimation = true;
    bool m_showTooltips = true;
    QString m_appsMode;
    bool m_sortCategories = false;
    bool m_sortApps = false;
    KDirWatch m_watcher;
};
