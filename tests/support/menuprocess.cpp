// SPDX-License-Identifier: GPL-3.0-or-later
#include "menuprocess.h"

#include "commandserver.h"
#include "localpeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace MenuProcess {

// Works once per folder: QFile::link fails when the link name already exists, so a second call
// with the same data folder returns false.
bool useDataFolder(const QString &data)
{
    for (const char *shared : {"icons", "kservicetypes5", "mime", "plasma"}) {
        if (!QFile::link(QStringLiteral("/usr/share/") + QLatin1String(shared),
                data + QLatin1Char('/') + QLatin1String(shared))) {
            return false;
        }
    }
    // Set only after all four links exist. Programs started later inherit it from this process's
    // environment.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
    return true;
}

QString run(const QString &program, const QStringList &arguments, int *status)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(Timeout);
    if (status) {
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList visibleWindows()
{
    // One window id comes per line. Skipping empty parts drops the piece after the last newline,
    // so no match gives an empty list and the list's size is the number of windows.
    return run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "kivo-start-menu"})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool instanceListens()
{
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // Sockets are neither regular files nor folders, so the QDir::System filter is needed to list
    // them.
    const QStringList sockets = runtime.entryList({"kivo-start-menu-*.socket"}, QDir::System);
    for (const QString &name : sockets) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(runtime.filePath(name)).constData(), sizeof(address.sun_path));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A socket file can outlive the process that made it. Only an accepted connection proves
        // that someone listens, so the file's presence is not enough.
        const bool listening = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (listening) {
            return true;
        }
    }
    return false;
}

QRect geometry(const QString &window)
{
    // Without a window xwininfo waits for the user to click one, holding the pointer.
    if (window.isEmpty()) {
        return QRect();
    }
    const QString info = run(QStringLiteral("xwininfo"), {"-id", window});
    auto value = [&info](const char *label) {
        // Takes the first number after the label, so "Width: 450" gives 450. The optional minus
        // covers windows partly left of or above the screen; a missing label gives 0.
        return QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"))
            .match(info)
            .captured(1)
            .toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

bool sendBurst(const QString &executable, const QList<QStringList> &commands)
{
    LocalPeer peer(executable);
    for (const QStringList &arguments : commands) {
        // The executable goes first, as argv[0] would. After a failure the commands already taken
        // stay sent.
        if (!peer.sendMessage(CommandServer::joinArguments(QStringList{executable} + arguments), Timeout)) {
            return false;
        }
    }
    return true;
}

void quit(const QString &executable, QProcess &instance)
{
    // With no menu running, the "--quit" start below could become the first instance itself.
    if (instance.state() == QProcess::NotRunning) {
        return;
    }
    run(executable, {"--quit"});
    if (!instance.waitForFinished(Timeout)) {
        instance.kill();
        instance.waitForFinished();
    }
}

void click(const QString &window, const QPoint &point, int button)
{
    run(QStringLiteral("xdotool"),
        {"mousemove", "--window", window, QString::number(point.x()), QString::number(point.y()), "click",
            QString::number(button)});
}

QImage grab(const QString &window)
{
    QProcess import;
    import.start(QStringLiteral("import"), {"-window", window, "png:-"});
    import.waitForFinished(Timeout);
    // Empty or broken output gives a null image, which stillPictureOtherThan() takes as "not yet
    // still".
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

QImage stillPictureOtherThan(const QString &window, const QImage &before, const QRect &area)
{
    // Two equal looks alone are not enough on a busy machine: a starved renderer may draw no
    // frame between them in the middle of a slide. The picture must also hold for a while.
    constexpr int StillFor = 300;
    QImage previous;
    QImage current;
    QElapsedTimer unchanged;
    const bool still = QTest::qWaitFor(
        [&] {
            previous = current;
            current = area.isValid() ? grab(window).copy(area) : grab(window);
            // The first look always lands here because previous is null, so the timer is started
            // before hasExpired() reads it. Any later change restarts the 300 ms.
            if (current.isNull() || current != previous) {
                unchanged.start();
                return false;
            }
            // With the default null before, any picture that holds is accepted.
            return current != before && unchanged.hasExpired(StillFor);
        },
        Timeout);
    return still ? current : QImage();
}

bool clickAndSettle(const QString &window, const QPoint &point)
{
    // The pointer first, so that its hover is part of the picture before the click.
    run(QStringLiteral("xdotool"),
        {"mousemove", "--window", window, QString::number(point.x()), QString::number(point.y())});
    const QImage before = stillPictureOtherThan(window);
    run(QStringLiteral("xdotool"), {"click", "1"});
    // Without a still picture beforehand there is nothing to compare with, so the second wait is
    // skipped, though the click was sent.
    return !before.isNull() && !stillPictureOtherThan(window, before).isNull();
}

bool clickUntil(const QString &window, const QList<QPoint> &points, int button, const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    // The points must not be empty. Three points go 0, 1, 2, 0; a single one is clicked again each
    // round.
    for (int next = 0; !timer.hasExpired(Timeout); next = (next + 1) % points.size()) {
        click(window, points.at(next), button);
        // Polled repeatedly for up to a second after each click, so done should only look, and the
        // last round may run past Timeout.
        if (QTest::qWaitFor(done, 1000)) {
            return true;
        }
    }
    return false;
}

} // namespace MenuProcess
