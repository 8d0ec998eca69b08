// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schedulerinterface.h"

#include <QDBusConnection>

#include <memory>

/** Where the file indexer's scheduler answers on the session bus. */
namespace BalooDBus {

inline const QString Service = QStringLiteral("org.kde.baloo");
inline const QString SchedulerPath = QStringLiteral("/scheduler");

/** A proxy of the scheduler; its calls are asynchronous. */
inline std::unique_ptr<OrgKdeBalooSchedulerInterface> scheduler()
{
    return std::make_unique<OrgKdeBalooSchedulerInterface>(Service, SchedulerPath, QDBusConnection::sessionBus());
}

} // namespace BalooDBus
