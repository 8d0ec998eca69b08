// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtTest 1.15
import "qrc:/details/backend_facade" as KsmBackendFacade

// The model provider: one kept model per id, new ones on request, and errors
// for ids and properties it does not know.
TestCase {
    id: testCase
    name: "ModelProvider"

    Component {
        id: providerComponent
        KsmBackendFacade.ModelProvider {}
    }

    function errorOf(call) {
        try {
            call()
        } catch (error) {
            return error.message
        }
        return ""
    }

    function test_unknownId_data() {
        return [
            { tag: "create", id: "nosuchtab", call: (provider, id) => provider.create(id, {}) },
            { tag: "reuse", id: "nosuchtab", call: (provider, id) => provider.reuse(id, {}) },
            // An inherited property of the table is no model type.
            { tag: "reuse objectName", id: "objectName", call: (provider, id) => provider.reuse(id) },
        ]
    }

    function test_unknownId(data) {
        const provider = createTemporaryObject(providerComponent, testCase)
        compare(errorOf(() => data.call(provider, data.id)), "there is no model with the specified id: " + data.id)
    }

    function test_reuseKeepsOneModel() {
        const provider = createTemporaryObject(providerComponent, testCase)
        const model = provider.reuse("apps", { treeMode: false, sortBy: "display" })
        verify(model)
        compare(model.treeMode, false)
        const again = provider.reuse("apps", { sortBy: "category" })
        verify(again === model)
        compare(again.sortBy, "category")
        compare(again.treeMode, false)
    }

    function test_reuseRefusesUnknownProperties() {
        const provider = createTemporaryObject(providerComponent, testCase)
        compare(errorOf(() => provider.reuse("apps", { sessionMode: true })),
                "an attempt to set a non-existent property for a model")
    }

    function test_createGivesNewModels() {
        const provider = createTemporaryObject(providerComponent, testCase)
        const kept = provider.reuse("apps")
        const first = provider.create("apps", { sortBy: "display", treeMode: false })
        const second = provider.create("apps")
        verify(first && second)
        verify(first !== second && first !== kept && second !== kept)
        compare(first.sortBy, "display")
        compare(first.treeMode, false)
        first.destroy()
        second.destroy()
    }
}
