// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "baloomaininterface.h"
#include "schedulerinterface.h"

#include <QDBusConnection>

#include <memory>

/** Where the file indexer's objects answer on the session bus. */
namespace BalooDBus {

inline const QString Service = QStringLiteral("org.kde.baloo");
inline const QString SchedulerPath = QStringLiteral("/scheduler");
inline const QString MainPath = QStringLiteral("/");

/** A proxy of the scheduler; its calls are asynchronous. */
inline std::unique_ptr<OrgKdeBalooSchedulerInterface> scheduler()
{
    return std::make_unique<OrgKdeBalooSchedulerInterface>(Service, SchedulerPath, QDBusConnection::sessionBus());
}

/** A proxy of the indexer's main object; its calls are asynchronous. */
inline std::unique_ptr<OrgKdeBalooMainInterface> main()
{
    return std::make_unique<OrgKdeBalooMainInterface>(Service, MainPath, QDBusConnection::sessionBus());
}

} // namespace BalooDBus
