// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

// Creates the backend model of a tab id. reuse() keeps one model per id for
// the life of the window, so the tabs' models survive the rebuilt content.
QtObject {
    id: provider

    // The model type of each id, one line per id; tabs without a model here show an empty page.
    readonly property QtObject types: QtObject {
        readonly property Component session: Component { Vivode.SystemModel {} }
        readonly property Component apps: Component { Vivode.ApplicationsModel {} }
        readonly property Component favorites: Component { Vivode.FavoritesModel {} }
        readonly property Component computer: Component { Vivode.PlacesModel {} }
        readonly property Component recent: Component { Vivode.RecentUsageModel {} }
        readonly property Component params: Component { Vivode.ParametersModel {} }
        readonly property Component leave: Component { Vivode.SystemModel {} }
    }

    property var _cache: ({})

    function has(id) {
        const component = types[id]
        return !!component && typeof component.createObject === "function"
    }

    function _component(id) {
        if (!has(id)) {
            throw new Error("there is no model with the specified id: " + id)
        }
        return types[id]
    }

    // A new model without parent, owned by the caller.
    function create(id, properties) {
        const component = _component(id)
        return properties ? component.createObject(null, properties) : component.createObject(null)
    }

    function reuse(id, properties) {
        const component = _component(id)
        let model = _cache[id]
        if (!model) {
            model = component.createObject(provider)
            _cache[id] = model
        }
        for (const name in properties) {
            if (!(name in model)) {
                throw new Error("an attempt to set a non-existent property for a model")
            }
            model[name] = properties[name]
        }
        return model
    }
}
