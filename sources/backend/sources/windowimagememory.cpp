// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowimagememory.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QWindow>

#include <limits>

#include <sys/mman.h>

namespace {

// The segments' mappings in /proc/self/maps: the X server's memory files
// (created by the server and passed to the client), or System V segments
// where the server passes no files.
bool isImageSegment(const QByteArray &path)
{
    return path == "/memfd:xorg" || path == "/memfd:xorg (deleted)" || path.startsWith("/SYSV");
}

// A Qt Quick window draws only what changed since its last frame and sends
// the rest from its image. This item lies over all others, the size of the
// window, and draws nothing; a change of it makes the window draw every pixel
// at the next frame.
class Curtain : public QQuickItem
{
public:
    static Curtain *over(QQuickWindow *window)
    {
        const QList<QQuickItem *> items = window->contentItem()->childItems();
        for (QQuickItem *item : items) {
            if (item->objectName() == QLatin1String(Name)) {
                return static_cast<Curtain *>(item);
            }
        }
        return new Curtain(window->contentItem());
    }

    void change()
    {
        m_odd = !m_odd;
        update();
    }

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override
    {
        Q_UNUSED(data)
        auto *rectangle = static_cast<QSGRectangleNode *>(node);
        if (!rectangle) {
            rectangle = window()->createRectangleNode();
        }
        rectangle->setRect(QRectF(QPointF(), window()->size()));
        // Transparent either way.
        rectangle->setColor(m_odd ? QColor(1, 0, 0, 0) : QColor(0, 0, 0, 0));
        return rectangle;
    }

private:
    static constexpr char Name[] = "windowImageCurtain";

    explicit Curtain(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setObjectName(QLatin1String(Name));
        setFlag(ItemHasContents);
        setZ(std::numeric_limits<qreal>::max());
    }

    bool m_odd = false;
};

// The address ranges of the segments mapped into the process.
QList<QPair<quintptr, quintptr>> imageSegments()
{
    QList<QPair<quintptr, quintptr>> segments;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return segments;
    }
    // Address range, permissions, offset, device, inode, path.
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1].size() < 4 || fields[1][3] != 's'
            || !isImageSegment(fields.mid(5).join(' '))) {
            continue;
        }
        const int dash = fields[0].indexOf('-');
        bool startOk = false;
        bool endOk = false;
        const quintptr start = fields[0].left(dash).toULongLong(&startOk, 16);
        const quintptr end = fields[0].mid(dash + 1).toULongLong(&endOk, 16);
        if (startOk && endOk) {
            segments.append({start, end});
        }
    }
    return segments;
}

} // namespace

qint64 WindowImageMemory::releaseWhileHidden()
{
    QList<QQuickWindow *> quickWindows;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        // The images of the software renderer only.
        if (window->isVisible()
            || (quickWindow
                && (!quickWindow->rendererInterface()
                    || quickWindow->rendererInterface()->graphicsApi() != QSGRendererInterface::Software))) {
            return 0;
        }
        if (quickWindow) {
            quickWindows.append(quickWindow);
        }
    }
    const QList<QPair<quintptr, quintptr>> segments = imageSegments();
    if (segments.isEmpty()) {
        return 0;
    }
    for (QQuickWindow *window : qAsConst(quickWindows)) {
        Curtain::over(window)->change();
    }
    qint64 released = 0;
    for (const auto &segment : segments) {
        // Like punching a hole into the file: the pages are freed, not merely unmapped.
        if (::madvise(reinterpret_cast<void *>(segment.first), segment.second - segment.first, MADV_REMOVE) == 0) {
            released += qint64(segment.second - segment.first);
        }
    }
    return released;
}
