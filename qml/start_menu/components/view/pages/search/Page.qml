// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import "qrc:/details/config" as KsmConfig
import "qrc:/details/core" as KsmCore

// The search page: the category bar, the results column and the preview of
// the current result.
KsmCore.Page {
    id: page

    property string searchText
    property real mainPageFixedWidth: 348
    property var runnerModel: null
    // Where Shift+Tab leaves the page for: the control whose Tab leads into it,
    // when that is not the one before the page.
    property Item backTabTarget: null
    readonly property alias mainPage: results
    readonly property bool busy: false

    signal requestedWideMode()
    signal requestedNarrowMode()
    signal itemActivated(var model, int index)
    signal itemActionActivated(var model, int index, string id, var argument)

    objectName: "searchPage"
    state: results.listView.count === 0 ? "empty" : "notEmpty"
    states: [
        State { name: "empty" },
        State { name: "notEmpty" }
    ]

    // Enter in the search field: the first result of the text as typed. Its
    // results may still be on their way; the first complete list, or after a
    // second the first batch of that text, decides. Typing on or moving into
    // the page forgets the key.
    function activateFirst() {
        _activationPending = true
        _activationPatient = true
        activationPatience.restart()
        _tryActivation()
    }

    property bool _activationPending: false
    property bool _activationPatient: false
    // Whether the rows are those of the text last written into the model.
    property bool _answered: true

    function _cancelActivation() {
        _activationPending = false
        activationPatience.stop()
    }

    function _tryActivation() {
        if (!_activationPending || !runnerModel || !_answered) {
            return
        }
        const complete = !runnerModel.querying
        if (!complete && (_activationPatient || results.listView.count === 0)) {
            return
        }
        _cancelActivation()
        // Nothing found: Enter leaves the focus in the field.
        if (results.listView.count > 0) {
            itemActivated(runnerModel, 0)
        }
    }

    Timer {
        id: activationPatience
        interval: 1000
        onTriggered: {
            page._activationPatient = false
            page._tryActivation()
        }
    }

    Connections {
        target: page.runnerModel
        function onQueryingChanged() { page._tryActivation() }
        function onMatchesChanged() {
            page._answered = true
            page._tryActivation()
        }
    }

    onActiveFocusChanged: {
        if (activeFocus) {
            _cancelActivation()
        }
    }

    function _updateQuery() {
        if (!runnerModel) {
            return
        }
        const before = runnerModel.queryString
        runnerModel.queryString = searchText
        // The model prepares the text, and keeps its rows for a text that differs in blanks only.
        _answered = !runnerModel.querying || (runnerModel.queryString === before && _answered)
    }

    // Back to what a new page shows, for a page kept while the window is hidden:
    // "All", no current result, the narrow window.
    function reset() {
        _cancelActivation()
        rubricator.listView.currentIndex = 0
        results.listView.currentIndex = -1
        results.listView.positionViewAtBeginning()
        requestedNarrowMode()
    }

    onSearchTextChanged: {
        _cancelActivation()
        _updateQuery()
    }
    onRunnerModelChanged: _updateQuery()
    Component.onCompleted: _updateQuery()
    Component.onDestruction: {
        if (runnerModel) {
            runnerModel.filterByCategory = ""
        }
        requestedNarrowMode()
    }

    header: Rubricator {
        id: rubricator
        visible: page.searchText.length > 0 && !!page.runnerModel && page.runnerModel.categories.length > 0
        categories: page.runnerModel ? page.runnerModel.categories : []
        onCurrentEntryChanged: {
            const value = currentValue()
            results.listView.currentIndex = -1
            results.section.property = value === "" ? "section" : ""
            if (page.runnerModel) {
                page.runnerModel.filterByCategory = value
            }
        }
        Keys.onDownPressed: {
            if (page.state !== "empty") {
                results.listView.forceActiveFocus()
            }
        }
        // Tab goes on to the results, which the bar stands above, and from
        // there out of the page; Shift+Tab walks back the same way.
        Keys.onTabPressed: {
            if (page.state !== "empty") {
                results.listView.forceActiveFocus(Qt.TabFocusReason)
            } else {
                event.accepted = false
            }
        }
        Keys.onBacktabPressed: (page.backTabTarget || results.listView.nextItemInFocusChain(false))
                               .forceActiveFocus(Qt.BacktabFocusReason)
    }

    MainPage {
        id: results
        objectName: "searchResults"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: page.mainPageFixedWidth
        visible: page.state !== "empty"
        model: page.runnerModel
        listView.backTabTarget: rubricator.visible ? rubricator : page.backTabTarget
        onItemActivated: page.itemActivated(model, index)
        onItemActionActivated: page.itemActionActivated(model, index, id, argument)
        onCurrentRowChanged: preview.info = row
        onRequestedWideMode: page.requestedWideMode()
    }

    KsmCore.VerticalSeparator {
        id: separator
        anchors.left: results.right
        visible: false
    }

    ContentPage {
        id: preview
        objectName: "searchPreview"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: separator.right
        anchors.right: parent.right
        visible: results.listView.activeFocus && page.state !== "empty"
    }

    onRequestedWideMode: separator.visible = true
    onRequestedNarrowMode: separator.visible = false

    KsmCore.Label {
        objectName: "searchPlaceholder"
        Accessible.ignored: !visible
        anchors.fill: parent
        anchors.margins: KsmConfig.Theme.units.margin.v3
        visible: page.state === "empty"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Nothing is said to be missing before the search has answered.
        text: page.searchText.length === 0
              ? qsTr("Enter the text to search for programs, documents, and files.")
              : page._answered && page.runnerModel && !page.runnerModel.querying
                ? qsTr("Nothing was found for the query \"%1\", try again.").arg(page.searchText) : ""
    }
}
