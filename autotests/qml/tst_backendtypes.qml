// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

// The window and service types as the interface creates them.
TestCase {
    id: testCase
    name: "BackendTypes"

    Component {
        id: iconNameComponent
        Vivode.IconNameProvider {}
    }

    Component {
        id: processComponent
        Vivode.Process {}
    }

    Component {
        id: subMenuComponent
        Vivode.SubMenu {}
    }

    Component {
        id: screenWatcherComponent
        Vivode.ScreenWatcher {}
    }

    Component {
        id: windowManagerComponent
        Vivode.WindowManager {}
    }

    Component {
        id: systemModelComponent
        Vivode.SystemModel {}
    }

    Component {
        id: favoritesModelComponent
        Vivode.FavoritesModel {}
    }

    Component {
        id: placesModelComponent
        Vivode.PlacesModel {}
    }

    Component {
        id: parametersModelComponent
        Vivode.ParametersModel {}
    }

    Component {
        id: runnerModelComponent
        Vivode.RunnerModel {}
    }

    function test_creatable_data() {
        return [
            { tag: "Process", component: processComponent },
            { tag: "SubMenu", component: subMenuComponent },
            { tag: "ScreenWatcher", component: screenWatcherComponent },
            { tag: "WindowManager", component: windowManagerComponent },
            { tag: "FavoritesModel", component: favoritesModelComponent },
            { tag: "PlacesModel", component: placesModelComponent },
            { tag: "ParametersModel", component: parametersModelComponent },
            { tag: "RunnerModel", component: runnerModelComponent },
        ]
    }

    function test_creatable(data) {
        verify(createTemporaryObject(data.component, testCase))
    }

    // Values as QML hands them over: a JavaScript number has its text form too.
    function test_iconName() {
        const provider = createTemporaryObject(iconNameComponent, testCase, { source: "edit-copy" })
        compare(provider.name, "edit-copy")
        provider.source = 7
        compare(provider.name, "7")
    }

    // As the "Sessions" tab creates it, and as the Leave page reads a row.
    function test_systemModel() {
        const sessions = createTemporaryObject(systemModelComponent, testCase, { sessionMode: true })
        compare(sessions.count, 6)
        compare(sessions.get(0).display, "Log out")
        const power = createTemporaryObject(systemModelComponent, testCase)
        const row = power.get(0)
        compare(row.display, "Schedule")
        compare(row.decoration, "system-schedule-symbolic")
        // No shutdown scheduler is installed here, and nothing else schedules.
        compare(row.disabled, true)
        compare(row.description, undefined)
        compare(row.menu, undefined)
    }

    // As the search page writes it: the prepared query comes back, the limit is the menu's.
    function test_runnerModel() {
        const model = createTemporaryObject(runnerModelComponent, testCase)
        compare(model.limit, 60)
        model.queryString = "kate x"
        compare(model.queryString, "kate")
        model.filterByCategory = "Help"
        compare(model.filterByCategory, "Help")
        compare(model.categories(), [])
        model.queryString = ""
        compare(model.querying, false)
    }
}
