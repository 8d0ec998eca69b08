// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/start_menu/components/view" as KsmView

// The safe area of a list: the pointer on its way to the second column does
// not switch categories unless it rests.
TestCase {
    id: testCase
    name: "SafeArea"
    width: 600
    height: 400

    Component {
        id: viewComponent
        ListView {
            id: view
            width: 300
            height: 400
            property alias area: area
            KsmView.SafeArea {
                id: area
                view: view
                enabled: true
            }
        }
    }

    function makeArea(mirrored) {
        const view = createTemporaryObject(viewComponent, testCase)
        view.LayoutMirroring.enabled = mirrored
        view.area.reset()
        return view.area
    }

    function test_guardsTheWayToTheSecondColumn_data() {
        // The far edge is at x 300, or at 0 when mirrored.
        return [
            { tag: "left to right", mirrored: false, from: 100, towards: 200, start: 300 },
            { tag: "mirrored", mirrored: true, from: 200, towards: 100, start: 0 },
        ]
    }

    function test_guardsTheWayToTheSecondColumn(data) {
        const area = makeArea(data.mirrored)
        compare(area.vertex, Qt.point(data.start, 200))
        area.feed(Qt.point(data.from, 200))
        verify(area.accepts)
        // On towards the far edge, inside the band: refused until the pointer rests.
        area.feed(Qt.point(data.towards, 200))
        verify(!area.accepts)
        tryCompare(area, "accepts", true, 1000)
        // Away from the band: accepted at once.
        area.feed(Qt.point(data.towards, 380))
        area.feed(Qt.point(data.towards, 10))
        verify(area.accepts)
        // Losing the focus starts again at the far edge.
        area.reset()
        compare(area.vertex, Qt.point(data.start, 200))
    }

    SignalSpy {
        id: restedSpy
        signalName: "rested"
    }

    // The pointer rests inside the band: the delegate under it is told, as no further move comes.
    function test_restingIsAnnounced() {
        const area = makeArea(false)
        restedSpy.target = area
        restedSpy.clear()
        area.feed(Qt.point(100, 200))
        area.feed(Qt.point(200, 200))
        compare(restedSpy.count, 0)
        restedSpy.wait(1000)
        verify(area.accepts)
        // Leaving the band is no rest: nothing is left to announce one.
        area.feed(Qt.point(250, 200))
        area.feed(Qt.point(250, 10))
        verify(!area.timer.running)
        compare(restedSpy.count, 1)
    }

    function test_disabledAlwaysAccepts() {
        const area = makeArea(false)
        area.feed(Qt.point(100, 200))
        area.feed(Qt.point(200, 200))
        verify(!area.accepts)
        area.enabled = false
        verify(area.accepts)
        area.feed(Qt.point(250, 200))
        verify(area.accepts)
    }
}
