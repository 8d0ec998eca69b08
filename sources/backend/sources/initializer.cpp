// SPDX-License-Identifier: GPL-3.0-or-later
#include "initializer.h"

#include "baloocontroller.h"
#include "balooctl.h"
#include "baloomonitor.h"
#include "baloosettings.h"
#include "helpsearchengine.h"
#include "kivologging.h"
#include "sessionbusprobe.h"

#include <KConfig>
#include <KConfigGroup>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Whoever owns this bus name is taken to be the running indexer.
const QString IndexerService = QStringLiteral("org.kde.baloo");

void writeActivityDefaults()
{
    KConfig config(
        QStringLiteral("kactivitymanagerd-pluginsrc"), KConfig::SimpleConfig, QStandardPaths::GenericConfigLocation);
    const QString group = QStringLiteral("Plugin-org.kde.ActivityManager.Resources.Scoring");
    // The group's mere presence counts as the user's choice, even if it has no "url-filters"
    // entry.
    if (config.hasGroup(group)) {
        return;
    }
    config.group(group).writeEntry("url-filters", QStringLiteral("about:,/,/tmp/*"));
    config.sync();
}

void writeIndexerDefaults()
{
    // Only looked at, never written: the values go through BalooSettings below. SimpleConfig reads
    // this one file without the system-wide ones, so only the user's own "General" group stops the
    // defaults.
    const KConfig config(QStringLiteral("baloofilerc"), KConfig::SimpleConfig, QStandardPaths::GenericConfigLocation);
    if (config.hasGroup(QStringLiteral("General"))) {
        return;
    }
    StartMenu::BalooSettings settings(nullptr);
    // The setters leave a key that the administrator locked as it is.
    if (!settings.onlyBasicIndexing() && !settings.isImmutable(QStringLiteral("onlyBasicIndexing"))) {
        settings.setOnlyBasicIndexing(true);
    }
    if (!settings.indexingEnabled() && !settings.isImmutable(QStringLiteral("indexingEnabled"))) {
        settings.setIndexingEnabled(true);
    }
    settings.save();
    BalooCtl::updateConfig();
}

// Asks the bus without waiting: a bus that does not answer must not hold the menu.
void startIndexerUnlessRunning(QObject *context)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // The menu's one word on it. From the event loop: the command line
        // that may switch debug output on is read after start-up.
        const QString reason
            = SessionBusProbe::noBusReason().isEmpty() ? bus.lastError().message() : SessionBusProbe::noBusReason();
        // The reason is captured by value because this function has returned by the time the timer
        // fires. With context as the receiver, the message is dropped if that object is gone
        // first.
        QTimer::singleShot(0, context, [reason] {
            qCDebug(LOG_GENERAL).noquote() << QStringLiteral("No session bus (%1): the file indexer is neither "
                                                             "started nor controlled")
                                                  .arg(reason);
        });
        return;
    }
    // NameHasOwner is answered by the bus itself and does not start the service, unlike a call to
    // the indexer, which might.
    auto *watcher = new QDBusPendingCallWatcher(
        bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), IndexerService), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        // The watcher is the sender of this signal, so it must outlive the handler; the reply is a
        // copy of its own.
        call->deleteLater();
        if (reply.isError()) {
            // Without an answer it is unknown whether the indexer runs, so none is started.
            qCDebug(LOG_GENERAL) << "Cannot ask the session bus for the file indexer:" << reply.error().message();
            return;
        }
        if (reply.value()) {
            return;
        }
        const QString program = QStandardPaths::findExecutable(QStringLiteral("baloo_file"));
        // Detached, so the indexer keeps running after the menu exits. An empty program means that
        // baloo_file is not in the search path.
        if (program.isEmpty() || !QProcess::startDetached(program, {})) {
            qCDebug(LOG_GENERAL) << "File indexer baloo_file not started";
        }
    });
}

} // namespace

Initializer::Initializer(QObject *parent)
    : QObject(parent)
{
    writeActivityDefaults();
    HelpSearchEngine::instance()->prepare();
    // Before the indexer is started, so that one started below finds the defaults already written.
    // The two steps before this one do not depend on it.
    writeIndexerDefaults();
    startIndexerUnlessRunning(this);
    new BalooController(new BalooMonitor(this), this);
}
