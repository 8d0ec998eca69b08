// SPDX-License-Identifier: GPL-3.0-or-later
#include "activitieslibrary.h"

#include <KActivities/Consumer>
#include <KActivities/ResourceInstance>

#include <QUrl>

static_assert(int(ActivityManagerState::NotRunning) == KActivities::Consumer::NotRunning
    && int(ActivityManagerState::Unknown) == KActivities::Consumer::Unknown
    && int(ActivityManagerState::Running) == KActivities::Consumer::Running);

void kivoNotifyResourceAccessed(const QUrl &url)
{
    KActivities::ResourceInstance::notifyAccessed(url, QString());
}

ActivityManagerState kivoFollowActivityManager(
    QObject *parent, const std::function<void(ActivityManagerState)> &changed)
{
    auto *consumer = new KActivities::Consumer(parent);
    QObject::connect(consumer, &KActivities::Consumer::serviceStatusChanged, parent,
        [changed](KActivities::Consumer::ServiceStatus status) { changed(ActivityManagerState(status)); });
    return ActivityManagerState(consumer->serviceStatus());
}
