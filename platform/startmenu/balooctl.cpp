// SPDX-License-Identifier: GPL-3.0-or-later
#include "balooctl.h"

#include "baloodbus.h"
#include "kivologging.h"

#include <QDBusPendingCallWatcher>

#include <memory>

namespace {

// Reports the first failure after a success, so that a missing indexer
// leaves one line however often it is called.
void watch(const QDBusPendingCall &call, const char *what)
{
    static bool reported = false;
    auto *watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [what](QDBusPendingCallWatcher *finished) {
        if (finished->isError()) {
            if (!reported) {
                qCDebug(LOG_GENERAL) << "File indexer did not" << what << "-" << finished->error().message();
            }
            reported = true;
        } else {
            reported = false;
        }
        finished->deleteLater();
    });
}

} // namespace

void BalooCtl::suspend()
{
    watch(BalooDBus::scheduler()->suspend(), "suspend");
}

void BalooCtl::resume()
{
    watch(BalooDBus::scheduler()->resume(), "resume");
}

void BalooCtl::updateConfig()
{
    watch(BalooDBus::main()->updateConfig(), "reread its configuration");
}
