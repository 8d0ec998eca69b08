// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "abstractitem.h"

#include <QStringList>

#include <memory>

namespace MDS {

/**
 * A category or a settings module of the desktop's settings-module tree.
 *
 * The tree holds the desktop's categories, some of them in a group, and in
 * them the installed KDE settings modules: the plug-ins of the Qt plug-in
 * folders "plasma/kcms/systemsettings", "plasma/kcms/systemsettings_qwidgets",
 * "plasma/kcms" and "kcms", and the "KCModule" services of the "kservices5"
 * folders of the XDG data directories (where the same module is found twice,
 * the plug-in, or the earlier folder, wins). A category file,
 * "kivo-start-menu/kcmcategoriesrc", files each module under a category by the
 * module's id or by the category that KDE's metadata gives it
 * (X-KDE-System-Settings-Parent-Category); the others go to "Other". Hidden
 * modules and files that cannot be read are left out.
 */
class KCModuleItem : public AbstractItem
{
public:
    KCModuleItem(
        int type, const QString &name, const QString &text, const QString &icon, int weight, AbstractItem *parent);

    QString icon() const override;
    int weight() const override;

    /** What the module configures, in the user's language. */
    QString comment() const;
    void setComment(const QString &comment);
    /** Further words the module is found by, in the user's language. */
    QStringList keywords() const;
    void setKeywords(const QStringList &keywords);
    /** The file that describes the module: its plug-in or its desktop file. */
    QString metadataPath() const;
    void setMetadataPath(const QString &path);

    /**
     * A new tree of the categories and the installed modules, which the caller
     * owns; its root has no name. Safe on any thread.
     */
    static std::unique_ptr<AbstractItem> getKCModuleTree();

    /** The folders that getKCModuleTree() reads modules from, those that exist. */
    static QStringList modulePaths();

    /** Whether a module of that id is installed, shown in the tree or not. */
    static bool isInstalled(const QString &id);

private:
    QString m_icon;
    int m_weight;
    QString m_comment;
    QStringList m_keywords;
    QString m_metadataPath;
};

} // namespace MDS
