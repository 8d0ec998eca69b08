// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15

// Keeps the pointer from switching categories while it travels from a
// category of the list towards the second column: positions inside the band
// that narrows from the far edge to the pointer's last accepted position are
// refused until the pointer rests for a moment. Disabled, it always accepts.
QtObject {
    id: area

    property Item view: null
    property bool enabled: false
    readonly property int bandHeight: 50
    readonly property int duration: 300
    property point vertex: start()
    property bool _accepts: true
    readonly property bool accepts: !enabled || _accepts

    // The pointer stayed inside the band for the duration: the place it rests on is meant.
    signal rested()

    readonly property bool mirrored: view ? view.effectiveLayoutDirection === Qt.RightToLeft : false
    readonly property real edgeX: view && !mirrored ? view.width : 0

    function start() {
        return Qt.point(edgeX, view ? view.height / 2 : 0)
    }

    function reset() {
        vertex = start()
    }

    // A pointer position in the view's coordinates.
    function feed(point) {
        if (!enabled) {
            return
        }
        if (contains(point)) {
            _accepts = false
            timer.restart()
        } else {
            accept(point)
        }
    }

    function accept(point) {
        timer.stop()
        vertex = Qt.point(point.x + (mirrored ? -1 : 1), point.y)
        _accepts = true
    }

    // Inside the quadrilateral of the vertex widened by the band and the far edge's two corners.
    function contains(point) {
        const span = edgeX - vertex.x
        if (span === 0) {
            return false
        }
        const t = (point.x - vertex.x) / span
        if (t < 0 || t > 1) {
            return false
        }
        const top = (vertex.y - bandHeight / 2) * (1 - t)
        const bottom = (vertex.y + bandHeight / 2) * (1 - t) + view.height * t
        return point.y >= top && point.y <= bottom
    }

    onEnabledChanged: {
        if (!enabled) {
            timer.stop()
            _accepts = true
        }
    }

    readonly property Timer timer: Timer {
        id: timer
        interval: area.duration
        onTriggered: {
            area._accepts = true
            area.rested()
        }
    }
}
