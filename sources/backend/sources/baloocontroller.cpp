// SPDX-License-Identifier: GPL-3.0-or-later
#include "baloocontroller.h"

#include "balooctl.h"
#include "baloomonitor.h"
#include "baloosettings.h"
#include "kivolibrary.h"
#include "notificationlibrary.h"
#include "screensaverproxy.h"
#include "searchsettings.h"

#include <KFormat>

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Decides at each screen saver change whether the file indexer may run. checkIndexer() reloads the
// settings, samples the indexer's state once and passes it to the helpers, which record the reason
// for a suspension and call BalooCtl only when the state has to change. Two flags hold the
// reasons, idle time and size limit, and a resume for one reason first looks at the other's flag.
// The notification leads back here through its callbacks, where its action lifts the limit.
const QString ComponentName = QStringLiteral("kivo-start-menu");

} // namespace

BalooController::BalooController(BalooMonitor *monitor, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
    , m_screenSaver(new ScreenSaverProxy(this))
{
    connect(m_screenSaver, &ScreenSaverProxy::activeChanged, this, &BalooController::checkIndexer);
}

BalooController::~BalooController()
{
    // The notification has no parent set here, so it is deleted by hand; deleting null does
    // nothing.
    delete m_notification;
}

void BalooController::checkIndexer()
{
    if (!m_monitor) {
        return;
    }
    StartMenu::BalooSettings balooSettings;
    balooSettings.load();
    SearchSettings searchSettings;
    searchSettings.load();
    const bool idle = searchSettings.idleModeIndexing();
    const bool limited = searchSettings.limitIndexSize();
    const bool saverActive = m_screenSaver->active();
    // Sampled before anything is suspended. If the limit then stops a running indexer,
    // resumeForIdle() below still gets false and does not start it again.
    const bool suspended = m_monitor->state() == BalooMonitor::Suspended;

    // A disabled or basic-only indexer is left as the user set it.
    if (!balooSettings.indexingEnabled() || balooSettings.onlyBasicIndexing()) {
        return;
    }
    // The limit is in units of 2^30 bytes, and an index of exactly that size still passes. The
    // product is taken in 64 bits: a limit of 2 gives 2147483648, one more than a 32-bit int
    // holds.
    if (limited && indexSize() > qint64(searchSettings.indexSizeLimit()) * (qint64(1) << 30)) {
        suspendForLimit(suspended);
        showLimitNotification(searchSettings.indexSizeLimit());
    }
    if (idle && !saverActive) {
        suspendForIdle(suspended);
    } else {
        resumeForIdle(suspended);
    }
}

qint64 BalooController::indexSize()
{
    // The environment variable names the folder, not the file; "/index" is appended in both cases.
    const QByteArray dbPath = qgetenv("BALOO_DB_PATH");
    const QString folder = dbPath.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/baloo")
        : QString::fromLocal8Bit(dbPath);
    return QFileInfo(folder + QStringLiteral("/index")).size();
}

void BalooController::suspendForIdle(bool suspended)
{
    // The flag is set even when the indexer is already suspended, so that lifting the limit does
    // not start it while the screen saver is off.
    m_suspendedForIdle = true;
    if (!suspended) {
        BalooCtl::suspend();
    }
}

void BalooController::resumeForIdle(bool suspended)
{
    m_suspendedForIdle = false;
    // An indexer held by the size limit stays suspended even while the screen saver runs.
    if (suspended && !m_suspendedForLimit) {
        BalooCtl::resume();
    }
}

void BalooController::suspendForLimit(bool suspended)
{
    m_suspendedForLimit = true;
    if (!suspended) {
        BalooCtl::suspend();
    }
}

void BalooController::resumeForLimit()
{
    m_suspendedForLimit = false;
    if (!m_suspendedForIdle) {
        BalooCtl::resume();
    }
}

void BalooController::showLimitNotification(int limitGb)
{
    // Once a notification has been sent, this controller sends no other, however often the check
    // finds the index too large.
    if (!m_mayNotify) {
        return;
    }
    const auto send = reinterpret_cast<decltype(&kivoSendNotification)>(
        KivoLibrary::symbol("libKivoNotifications.so", "kivoSendNotification"));
    // The library is looked up at run time. Without it the flag stays set, so a later check tries
    // again.
    if (!send) {
        return;
    }
    NotificationRequest request;
    request.eventId = QStringLiteral("indexSizeLimitReached");
    // The event is described in the menu's own notifyrc, whatever the program is called.
    request.componentName = ComponentName;
    request.title = tr("Indexation suspended");
    request.text = tr("Reached index size limit (%1 GB)\nCurrent index size: %2")
                       .arg(limitGb)
                       .arg(KFormat().formatByteSize(double(indexSize()), 1));
    request.iconName = QStringLiteral("edit-find");
    request.actions = QStringList{tr("Remove the limit and continue indexing")};
    delete m_notification;
    m_notification = send(
        request, [this](unsigned int action) { onNotificationActivated(action); }, [this] { onNotificationClosed(); });
    m_mayNotify = false;
}

void BalooController::removeLimit()
{
    // The setting is saved before the indexer resumes, because checkIndexer() reads the limit
    // afresh each time.
    SearchSettings settings;
    settings.load();
    settings.setLimitIndexSize(false);
    settings.save();
    resumeForLimit();
    Q_EMIT limitRemoved();
}

void BalooController::onNotificationActivated(unsigned int action)
{
    if (action == 1) {
        removeLimit();
    }
}

void BalooController::onNotificationClosed()
{
    // Still emitting: delete it once control is back in the event loop.
    if (m_notification) {
        m_notification->deleteLater();
        m_notification = nullptr;
    }
}
