// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationindex.h"

#include "kivodesktopentry.h"
#include "kivologging.h"
#include "startmenuutils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <optional>

namespace {

// The menu is replaced in one step; a short pause gathers the events of one change.
constexpr int SettleMs = 100;

std::optional<ApplicationIndex::Application> readApplication(const QString &path)
{
    const KivoDesktopEntry file(path.toStdString());
    // The checks of the menu's own lists: what the menu does not show is not found either.
    if (!file.isLoaded() || !file.isValid() || !file.isSuitable(nullptr) || !file.isDisplayable(nullptr)
        || !file.isForKivo(nullptr)) {
        return std::nullopt;
    }
    const auto text = [&file](const char *key, bool translated) {
        return QString::fromStdString(translated ? file.getUnknownValue(key) : file.untranslatedValue(key));
    };
    ApplicationIndex::Application application;
    application.name = text("Name", true);
    application.icon = text("Icon", true);
    application.desktopFile = StartMenuUtils::installedDesktopFile(path);
    application.command = ApplicationIndex::commandLine(text("Exec", false));
    for (const bool translated : {true, false}) {
        application.fields.add(TextMatcher::Name, text("Name", translated));
        application.fields.add(TextMatcher::Description, text("GenericName", translated));
        application.fields.add(TextMatcher::Description, text("Keywords", translated));
        application.fields.add(TextMatcher::Comment, text("Comment", translated));
    }
    return application;
}

// The nearest folder that exists: a menu directory still to be made shows up in it.
QString existingAncestor(QString path)
{
    while (!QFileInfo(path).isDir() && path != QDir::rootPath()) {
        path = QFileInfo(path).absolutePath();
    }
    return path;
}

} // namespace

ApplicationIndex::ApplicationIndex(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &ApplicationIndex::startReading);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    startReading();
}

ApplicationIndex::~ApplicationIndex()
{
    m_reading.waitForFinished();
}

std::shared_ptr<const ApplicationIndex::Applications> ApplicationIndex::applications() const
{
    QFuture<Applications> first;
    {
        QMutexLocker locker(&m_mutex);
        if (m_applications) {
            return m_applications;
        }
        first = m_reading;
    }
    first.waitForFinished();
    QMutexLocker locker(&m_mutex);
    if (!m_applications) {
        m_applications = std::make_shared<const Applications>(first.result());
    }
    return m_applications;
}

ApplicationIndex::Applications ApplicationIndex::read(const QString &menuDir)
{
    QStringList paths;
    QDirIterator it(menuDir, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable | QDir::Hidden,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        paths << it.next();
    }
    const QVector<std::optional<Application>> read
        = QtConcurrent::blockingMapped<QVector<std::optional<Application>>>(paths, &readApplication);
    Applications applications;
    applications.reserve(read.size());
    for (const std::optional<Application> &application : read) {
        if (application) {
            applications.append(*application);
        }
    }
    return applications;
}

QString ApplicationIndex::commandLine(const QString &exec)
{
    QString command;
    command.reserve(exec.size());
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == QLatin1Char('%')) {
                command += code;
            } else if (!code.isLetter()) {
                command += c;
                command += code;
            }
            continue;
        }
        command += c;
    }
    return command.trimmed();
}

void ApplicationIndex::watch()
{
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty()) {
        m_watcher.removePaths(watched);
    }
    // The tree is swapped in by renaming a link in its parent folder; the folders inside change when edited.
    const QString menuDir = StartMenuUtils::menuDir();
    QStringList paths = StartMenuUtils::menuPathsToWatch();
    paths << existingAncestor(QFileInfo(menuDir).absolutePath());
    m_watcher.addPaths(paths);
}

void ApplicationIndex::startReading()
{
    if (m_reading.isRunning()) {
        m_changedWhileReading = true;
        return;
    }
    watch();
    const QFuture<Applications> reading = QtConcurrent::run(&ApplicationIndex::read, StartMenuUtils::menuDir());
    {
        QMutexLocker locker(&m_mutex);
        m_reading = reading;
    }
    auto *watcher = new QFutureWatcher<Applications>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        onReadingFinished();
    });
    watcher->setFuture(reading);
}

void ApplicationIndex::onReadingFinished()
{
    auto applications = std::make_shared<const Applications>(m_reading.result());
    qCDebug(LOG_GENERAL) << "Applications indexed:" << applications->size();
    {
        QMutexLocker locker(&m_mutex);
        m_applications = std::move(applications);
    }
    if (m_changedWhileReading) {
        m_changedWhileReading = false;
        startReading();
    }
}
