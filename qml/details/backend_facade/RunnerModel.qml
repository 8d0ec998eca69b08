// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.kde.kitemmodels 1.0 as KItemModels
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The search results as the views list them: the match rows without their
// category rows, and the categories the current results have.
KItemModels.KSortFilterProxyModel {
    id: facade

    property alias queryString: backend.queryString
    property alias filterByCategory: backend.filterByCategory
    readonly property alias querying: backend.querying
    property var categories: []

    // Every batch of results of the backend, for the text last written into queryString.
    signal matchesChanged()

    function trigger(row, command, argument) {
        return backend.trigger(mapToSource(index(row, 0)).row, command, argument)
    }

    filterRole: "iscategory"
    filterString: "false"

    sourceModel: Vivode.RunnerModel {
        id: backend

        onMatchesChanged: {
            const list = categories()
            if (list.length > 0) {
                facade.categories = list
            }
            facade.matchesChanged()
        }
    }
}
