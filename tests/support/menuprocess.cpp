// SPDX-License-Identifier: GPL-3.0-or-later
#include "menuprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace MenuProcess {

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
    return run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "kivo-start-menu"})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool instanceListens()
{
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QStringList sockets = runtime.entryList({"kivo-start-menu-*.socket"}, QDir::System);
    for (const QString &name : sockets) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(runtime.filePath(name)).constData(), sizeof(address.sun_path));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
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
    const QString info = run(QStringLiteral("xwininfo"), {"-id", window});
    auto value = [&info](const char *label) {
        return QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"))
            .match(info)
            .captured(1)
            .toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

} // namespace MenuProcess
