// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "activitieslibrary.h"
#include "forwardingmodel.h"

/**
 * The "Recent" tab: the applications, settings modules and files used last
 * in the current activity, newest first, at most 30, as the activity manager
 * records them. The rows follow the manager while the model lives.
 *
 * A resource is an application when it is a desktop file with an Exec line,
 * a settings module when it reads "kcm/<module>/<name>/<icon>", and a
 * document otherwise. Each row answers "display", "decoration",
 * "description" ("Last launch: hh:mm dd.MM.yyyy"), "url" (the resource) and
 * "menu" (its context menu).
 *
 * Without an activity manager the model stays empty, and it fills when the
 * manager starts.
 */
class RecentUsageModel : public ForwardingModel
{
    Q_OBJECT

public:
    explicit RecentUsageModel(QObject *parent = nullptr);
    ~RecentUsageModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /**
     * Runs a row ("run") or an item of its menu: "remove" and "cleanall"
     * forget resources in the activity manager, "addTo…", "properties",
     * and for documents "openWith" and "openInFM". The argument is not used.
     *
     * @return false, always: the views do not read it
     */
    Q_INVOKABLE bool trigger(int row, const QString &actionId, const QVariant &argument) override;

private:
    enum class Kind { Application, SettingsModule, Document };

    void createResultModel();
    void dropResultModel();
    void followActivityManager();

    QVariant rowValueAt(int row, int role) const;
    QString resourceAt(int row) const;
    Kind kindOf(const QString &resource) const;
    bool isApplication(const QString &resource) const;
    bool isSettingsModule(const QString &resource) const;

    QVariant appData(const QString &resource, int role) const;
    QVariant kcmData(const QString &resource, int role) const;
    QVariant docData(const QString &resource, int role, const QString &mimeType) const;
    QVariantList actionList(Kind kind) const;

    /** "remove" and "cleanall", which every kind offers; false for other ids. */
    bool triggerCommon(int row, const QString &actionId);
    bool triggerApplication(int row, const QString &resource, const QString &actionId, const QVariant &argument);
    bool triggerSettingsModule(int row, const QString &resource, const QString &actionId, const QVariant &argument);
    bool triggerDocument(int row, const QString &resource, const QString &actionId, const QVariant &argument);

    ActivityManagerState m_managerState = ActivityManagerState::Unknown;
    QAbstractItemModel *m_resultModel = nullptr; // the activity statistics' result model
    bool m_rereadPending = false;
};
