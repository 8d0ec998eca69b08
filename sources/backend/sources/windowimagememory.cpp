// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowimagememory.h"

#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include <sys/mman.h>

namespace {

// The segments' mappings in /proc/self/maps: the X server's memory files
// (created by the server and passed to the client), or System V segments
// where the server passes no files.
bool isImageSegment(const QByteArray &path)
{
    return path == "/memfd:xorg" || path == "/memfd:xorg (deleted)" || path.startsWith("/SYSV");
}

} // namespace

qint64 WindowImageMemory::releaseWhileHidden()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (window->isVisible()) {
            return 0;
        }
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return 0;
    }
    qint64 released = 0;
    // Address range, permissions, offset, device, inode, path.
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1].size() < 4 || fields[1][3] != 's') {
            continue;
        }
        if (!isImageSegment(fields.mid(5).join(' '))) {
            continue;
        }
        const int dash = fields[0].indexOf('-');
        bool startOk = false;
        bool endOk = false;
        const quintptr start = fields[0].left(dash).toULongLong(&startOk, 16);
        const quintptr end = fields[0].mid(dash + 1).toULongLong(&endOk, 16);
        // Like punching a hole into the file: the pages are freed, not merely unmapped.
        if (startOk && endOk && ::madvise(reinterpret_cast<void *>(start), end - start, MADV_REMOVE) == 0) {
            released += qint64(end - start);
        }
    }
    return released;
}
