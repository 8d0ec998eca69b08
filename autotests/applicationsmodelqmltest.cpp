// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlregistration.h"
#include "startmenuutils.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

namespace {

// Rows are read the way the views read them: through the role names.
const QByteArray Scene = R"(
import QtQuick 2.15
import QtQml.Models 2.15
import org.vuvovurure.private.startmenu 0.1 as Vivode

QtObject {
    id: root

    function rows(instantiator) {
        var result = []
        for (var i = 0; i < instantiator.count; ++i) {
            var row = instantiator.objectAt(i)
            result.push(row.name + (row.hasChildren ? "[" + row.children.length + "]" : "") + "@" + row.category)
        }
        return result.join(",")
    }
    function showCategory(row) { column.entries = categoryRows.objectAt(row).children }
    function categories() { return rows(categoryRows) }
    function applications() { return rows(applicationRows) }

    property Vivode.ApplicationsModel apps: Vivode.ApplicationsModel { autopopulate: true }
    property Vivode.ApplicationsModel column: Vivode.ApplicationsModel { sortBy: "display"; sortAppsAlphabetically: true }

    property Instantiator categoryRows: Instantiator {
        model: root.apps
        delegate: QtObject {
            property string name: model.display
            property bool hasChildren: model.hasChildren
            property var children: model.children
            property string category: model.category
        }
    }
    property Instantiator applicationRows: Instantiator {
        model: root.column
        delegate: QtObject {
            property string name: model.display
            property bool hasChildren: model.hasChildren
            property var children: model.children
            property string category: model.category
        }
    }
}
)";

} // namespace

// Drives the application models from QML as a view would. One model in the scene scans the menu
// folder, a second is handed the children of a category, and an Instantiator on each creates one
// object per row. The scene's functions join these objects into a string, which the test compares.
class ApplicationsModelQmlTest : public QObject
{
    Q_OBJECT

private:
    // Creates the parent folders first, since opening a file does not. A failed check returns from
    // this function only: the test is marked as failed, but the caller goes on.
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // Functions declared in QML take and return QVariant. An invalid argument means that none is
    // passed; a function without a return value, such as showCategory, gives an empty string.
    static QString call(QObject *object, const char *function, const QVariant &argument = QVariant())
    {
        QVariant result;
        if (argument.isValid()) {
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        } else {
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
        }
        return result.toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The files below are written under menuDir(), so the test stops here unless a test home
        // is set.
        QVERIFY(qEnvironmentVariableIsSet("KIVO_TEST_HOME"));
        const QString menu = StartMenuUtils::menuDir();
        const QByteArray app = "[Desktop Entry]\nType=Application\nExec=x\nName=";
        // The sort order puts Games first, which makes it row 0 for showCategory.
        write(menu + "/.directory", "[Desktop Entry]\nType=Directory\nName=All\nSortOrder=Games,Office\n");
        write(menu + "/Games/.directory", "[Desktop Entry]\nType=Directory\nName=Games\n");
        write(menu + "/Games/chess.desktop", app + "Chess\n");
        write(menu + "/Games/arcade.desktop", app + "Arcade\n");
        write(menu + "/Office/.directory", "[Desktop Entry]\nType=Directory\nName=Office\n");
        write(menu + "/Office/writer.desktop", app + "Writer\n");
        // The types must be known before the scene is compiled, or its import fails.
        QmlRegistration::registerTypes();
    }

    void readsRowsAndChildren()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The scene comes from the string; the URL only serves as its base and in error messages.
        component.setData(Scene, QUrl::fromLocalFile(QDir::current().filePath("scene.qml")));
        QScopedPointer<QObject> scene(component.create());
        QVERIFY2(scene, qPrintable(component.errorString()));

        // The scan may end after the scene is created, so the comparison is retried.
        // "Games[2]@Games" is the name, the number of children and the category.
        QTRY_COMPARE(call(scene.data(), "categories"), "Games[2]@Games,Office[1]@Office");
        // 0 is a valid variant, so call() does pass it on.
        call(scene.data(), "showCategory", 0);
        QTRY_COMPARE(call(scene.data(), "applications"), "Arcade@Games,Chess@Games");
    }
};

QTEST_MAIN(ApplicationsModelQmlTest)
#include "applicationsmodelqmltest.moc"
