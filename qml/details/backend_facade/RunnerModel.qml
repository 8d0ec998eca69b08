// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.kitemmodels 1.0 as KItemModels
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The search results as the views list them: the match rows without their
// category rows, and the categories the current results have. The runners'
// model is made at the first search text, with the search library: until
// then the menu loads none of the runner framework.
KItemModels.KSortFilterProxyModel {
    id: facade

    property string queryString: ""
    property string filterByCategory: ""
    readonly property bool querying: !!backend && backend.querying
    property var categories: []
    property QtObject backend: null

    // Every batch of results of the backend, for the text last written into queryString.
    signal matchesChanged()

    function trigger(row, command, argument) {
        return backend ? backend.trigger(mapToSource(index(row, 0)).row, command, argument) : undefined
    }

    function _makeBackend() {
        if (backend || !Vivode.SearchLibrary.load()) {
            return
        }
        const model = Qt.createComponent("RunnerModelBackend.qml").createObject(facade, {
            filterByCategory: filterByCategory
        })
        if (!model) {
            return
        }
        model.matchesChanged.connect(() => {
            const list = model.categories()
            if (list.length > 0) {
                facade.categories = list
            }
            facade.matchesChanged()
        })
        // The model may change them itself (a runner that asks for another text).
        model.queryStringChanged.connect(() => facade.queryString = model.queryString)
        model.filterByCategoryChanged.connect(() => facade.filterByCategory = model.filterByCategory)
        backend = model
        sourceModel = model
    }

    onQueryStringChanged: {
        if (queryString.length > 0) {
            _makeBackend()
        }
        if (backend) {
            backend.queryString = queryString
        }
    }
    onFilterByCategoryChanged: {
        if (backend) {
            backend.filterByCategory = filterByCategory
        }
    }

    filterRole: "iscategory"
    filterString: "false"
}
