// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlregistration.h"

#include "abstractmodel.h"
#include "applicationsmodelproxy.h"
#include "colorediconitem.h"
#include "contextmenulibraries.h"
#include "favoritesmodelproxy.h"
#include "focusannouncer.h"
#include "focuspassingfilter.h"
#include "framescheduler.h"
#include "iconnameprovider.h"
#include "menusettings.h"
#include "openmenuaccessibility.h"
#include "parametersmodelproxy.h"
#include "placesmodelproxy.h"
#include "popupcontroller.h"
#include "qmlprocess.h"
#include "recentusagemodel.h"
#include "roundedimageitem.h"
#include "screenwatcher.h"
#include "searchlibrary.h"
#include "stablerowsmodel.h"
#include "submenu.h"
#include "systemmodel.h"
#include "themesvg.h"
#include "widgetpalette.h"
#include "windowmanager.h"

#include <QAction>
#include <QQmlEngine>

// Makes the backend's C++ classes known to the QML engine, under two module URIs: one for the
// models, helpers and settings, the other for a few visual items. Registration is global to the
// process and must run before a document that imports these modules is loaded, or its import
// fails. Classes registered by name are created by the documents themselves, while the singletons
// are built by the engine through their callbacks. All named types carry version 0.1, which is
// what an import has to ask for.
void QmlRegistration::registerTypes()
{
    // QML holds and passes these (modelForRow(), favoritesModel) but cannot create them.
    qmlRegisterAnonymousType<AbstractModel>("", 1);
    // The Qt class needs an entry of its own: a property or parameter declared with this pointer
    // type is looked up by exactly that type.
    qmlRegisterAnonymousType<QAbstractListModel>("", 1);

    // QML creates these objects without arguments, so each class must stay default constructible.
    qmlRegisterType<RecentUsageModel>(Uri, 0, 1, "RecentUsageModel");
    qmlRegisterType<SubMenu>(Uri, 0, 1, "SubMenu");
    qmlRegisterType<SystemModel>(Uri, 0, 1, "SystemModel");
    qmlRegisterType<MenuSettings>(Uri, 0, 1, "MenuSettings");
    // The string is the name that documents use, here without the class's "Proxy"; changing it
    // breaks them, while renaming the class does not.
    qmlRegisterType<ApplicationsModelProxy>(Uri, 0, 1, "ApplicationsModel");
    qmlRegisterType<FavoritesModelProxy>(Uri, 0, 1, "FavoritesModel");
    qmlRegisterType<PlacesModelProxy>(Uri, 0, 1, "PlacesModel");
    qmlRegisterType<ParametersModelProxy>(Uri, 0, 1, "ParametersModel");
    qmlRegisterType<QmlProcess>(Uri, 0, 1, "Process");
    qmlRegisterType<IconNameProvider>(Uri, 0, 1, "IconNameProvider");
    qmlRegisterType<ScreenWatcher>(Uri, 0, 1, "ScreenWatcher");
    qmlRegisterType<QAction>(Uri, 0, 1, "QAction");
    qmlRegisterType<WindowManager>(Uri, 0, 1, "WindowManager");
    qmlRegisterType<OpenMenuAccessibility>(Uri, 0, 1, "OpenMenuAccessibility");
    qmlRegisterType<FocusAnnouncer>(Uri, 0, 1, "FocusAnnouncer");
    qmlRegisterType<FocusPassingFilter>(Uri, 0, 1, "FocusPassingFilter");
    qmlRegisterType<PopupController>(Uri, 0, 1, "PopupController");
    qmlRegisterType<StableRowsModel>(Uri, 0, 1, "StableRowsModel");
    // The callback runs when an engine first needs the singleton, and that engine then owns and
    // deletes the object. Two engines would therefore each have their own.
    qmlRegisterSingletonType<FrameScheduler>(
        Uri, 0, 1, "FrameScheduler", [](QQmlEngine *, QJSEngine *) -> QObject * { return new FrameScheduler; });
    qmlRegisterSingletonType<SearchLibrary>(
        Uri, 0, 1, "SearchLibrary", [](QQmlEngine *, QJSEngine *) -> QObject * { return new SearchLibrary; });
    qmlRegisterSingletonType<ContextMenuLibraries>(Uri, 0, 1, "ContextMenuLibraries",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new ContextMenuLibraries; });
    qmlRegisterType<WidgetPalette>(Uri, 0, 1, "WidgetPalette");

    // These belong to the second module, so a document needs a separate import for them.
    qmlRegisterType<ColoredIconItem>(ControlsUri, 0, 1, "ColoredIconItem");
    qmlRegisterType<RoundedImageItem>(ControlsUri, 0, 1, "RoundedImageItem");
    qmlRegisterType<ThemeSvg>(ControlsUri, 0, 1, "ThemeSvg");
}
