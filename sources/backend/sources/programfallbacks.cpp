// SPDX-License-Identifier: GPL-3.0-or-later
#include "programfallbacks.h"

#include "programlauncher.h"
#include "utils.h"

#include <KDesktopFile>
#include <KIO/ApplicationLauncherJob>
#include <KIO/CopyJob>
#include <KIO/JobTracker>
#include <KIO/JobUiDelegateFactory>
#include <KIO/OpenUrlJob>
#include <KJobTrackerInterface>
#include <KPropertiesDialog>
#include <KService>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

namespace {

// Errors and questions (an existing target, a missing application) reach the user as dialogs.
void startJob(KJob *job, const QString &failure)
{
    job->setUiDelegate(KIO::createDefaultJobUiDelegate(KJobUiDelegate::AutoHandlingEnabled, nullptr));
    QObject::connect(job, &KJob::result, [failure](KJob *done) {
        if (done->error() && done->error() != KIO::ERR_USER_CANCELED) {
            Utils::reportFailure(failure + QStringLiteral(": ") + done->errorString());
        }
    });
    job->start();
}

} // namespace

bool kivoOpenWithDefault(const QString &target)
{
    QUrl url = ProgramLauncher::targetUrl(target);
    if (url.isLocalFile() && KDesktopFile::isDesktopFile(url.toLocalFile())) {
        const KDesktopFile file(url.toLocalFile());
        if (file.hasApplicationType()) {
            const KService::Ptr service(new KService(url.toLocalFile()));
            if (!service->isValid()) {
                Utils::reportFailure(ProgramLauncher::tr("Failed to start %1").arg(target));
                return false;
            }
            startJob(new KIO::ApplicationLauncherJob(service), ProgramLauncher::tr("Failed to start %1").arg(target));
            return true;
        }
        if (file.hasLinkType()) {
            url = ProgramLauncher::targetUrl(file.readUrl());
        }
    }
    if (!url.isValid()) {
        Utils::reportFailure(ProgramLauncher::tr("Failed to open %1").arg(target));
        return false;
    }
    // Executables are opened as documents, never run: that is the launcher's job.
    startJob(new KIO::OpenUrlJob(url), ProgramLauncher::tr("Failed to open %1").arg(target));
    return true;
}

bool kivoOpenWithChosen(const QString &target)
{
    // A launcher job without an application asks for one in KIO's "open with" dialog.
    auto *job = new KIO::ApplicationLauncherJob;
    job->setUrls({ProgramLauncher::targetUrl(target)});
    startJob(job, ProgramLauncher::tr("Failed to open %1").arg(target));
    return true;
}

bool kivoCopyInto(const QString &source, const QString &directory)
{
    // Into the folder, as the file tool copies; a target folder that was never made (a new
    // user's Desktop) is made, as the menu does for its shortcuts.
    if (!QDir().mkpath(directory)) {
        Utils::reportFailure(ProgramLauncher::tr("Failed to copy %1 to %2").arg(source, directory));
        return false;
    }
    const QUrl from = ProgramLauncher::targetUrl(source);
    // Not given to the frameworks' tracker by the job itself: without a job view server it would make
    // a window of its own for the progress of every copy.
    KIO::CopyJob *job
        = KIO::copyAs(from, QUrl::fromLocalFile(QDir(directory).filePath(from.fileName())), KIO::HideProgressInfo);
    // A copy still running when the menu ends goes with it.
    job->setParent(QCoreApplication::instance());
    // The tracker shows the progress in the job view server; without one it has nowhere to.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.JobViewServer"))) {
        KIO::getJobTracker()->registerJob(job);
    }
    startJob(job, ProgramLauncher::tr("Failed to copy %1 to %2").arg(source, directory));
    return true;
}

bool kivoShowProperties(const QUrl &url)
{
    return KPropertiesDialog::showDialog(url, nullptr, false);
}
