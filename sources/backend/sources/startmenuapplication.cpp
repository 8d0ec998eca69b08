// SPDX-License-Identifier: GPL-3.0-or-later
#include "startmenuapplication.h"

#include "applicationaccessible.h"
#include "clipboard.h"
#include "commandserver.h"
#include "dragpathproxy.h"
#include "hiddencleanup.h"
#include "initializer.h"
#include "keysequenceprovider.h"
#include "kivotheme.h"
#include "menu.h"
#include "qmlregistration.h"
#include "sessionbusprobe.h"
#include "singleapplication.h"
#include "startmenuutils.h"
#include "thumbnailimageprovider.h"
#include "translations.h"
#include "updatemode.h"
#include "user.h"
#include "windoweventfilter.h"
#include "windowimagememory.h"

#include <QAccessible>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <malloc.h>

namespace {

// Breeze where the desktop names no icon theme, as KDE's icon library does for
// every program that loads it: the menu no longer loads that library. For
// every program with this library, so the tests find the same icons.
void useBreezeWhereNoIconTheme()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QIcon::fallbackThemeName() == QLatin1String("hicolor")) {
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    }
}
Q_COREAPP_STARTUP_FUNCTION(useBreezeWhereNoIconTheme)

// A bus daemon answers at once; one that has not within this time is taken for none.
constexpr int BusAnswerMs = 1000;
// After the content is prepared, and after each hiding, once the models' threads are done.
constexpr int HeapTrimDelayMs = 1000;
constexpr int MallocArenas = 1;

} // namespace

void kivoStartMenuChooseRenderer()
{
    // A small popup of lists draws fast enough with the CPU, and OpenGL (Mesa)
    // costs about 50 MB of resident memory and a slower first frame.
    const QByteArray backend = qgetenv("QT_QUICK_BACKEND");
    if (backend.isEmpty()) {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    } else if (backend == "opengl") {
        qunsetenv("QT_QUICK_BACKEND"); // Qt's own default, which has no plug-in of that name
    }
}

int kivoStartMenuRunFirstInstance(int &argc, char **argv, LocalPeer *peer)
{
    // glibc gives every thread that allocates an arena of its own, up to eight per core: the
    // menu directory's build and the models' collectors run on the thread pool, and each arena
    // kept the pages that its thread's long-lived allocations hold apart (about 2 MB with 15
    // cores). One arena makes the build at start wait on its lock (some 70 ms on 15 cores, in the
    // background); the search and the openings are as fast. MALLOC_ARENA_MAX still decides where
    // it is set.
    if (qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX")) {
        ::mallopt(M_ARENA_MAX, MallocArenas);
    }
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    kivoStartMenuChooseRenderer();
    if (!SessionBusProbe::answers(BusAnswerMs)) {
        SessionBusProbe::connectToNoBus();
    }
    SingleApplication app(argc, argv, peer); // the front called kivoInit() for the process
    // Before a screen reader asks for the application: its open context menus are part of it.
    QAccessible::installFactory(ApplicationAccessible::factory);
    // The search runners of our own, where an installed program keeps them.
    QCoreApplication::addLibraryPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" KIVO_BIN_TO_PLUGINDIR));

    // Before anything makes a text: the menu directory's category names are translated too.
    Utils::installTranslations();
    StartMenuUtils::enableDebug(false);
    Menu::instance();
    Menu::instance()->update();
    // A build of the menu directory reads the application object: it ends
    // before the object goes, also when the start fails or a quit comes
    // during a build. As a child the menu would wait only after that.
    const auto endMenu = qScopeGuard([] { delete Menu::instance(); });

    KivoTheme theme;
    theme.setThemeFilePath(theme.defaultThemeFilePath());
    theme.setPaletteFilePath(theme.defaultPaletteFilePath());
    DragPathProxy dragPathProxy;
    dragPathProxy.setProxyDirPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    Clipboard clipboard;
    auto *thumbnailProvider = new ThumbnailImageProvider;
    KeySequenceProvider keySequenceProvider;
    User user;
    CommandServer commandServer;
    Initializer initializer;
    WindowEventFilter windowEventFilter;

    // Re-setting the search paths makes the icon loader drop its cached theme
    // data, so icons installed while the menu runs are found.
    auto *iconWatcher = new QFileSystemWatcher(StartMenuUtils::iconDirsToWatch(), &app);
    QObject::connect(
        iconWatcher, &QFileSystemWatcher::directoryChanged, iconWatcher,
        [] {
            const QStringList paths = QIcon::themeSearchPaths();
            QIcon::setThemeSearchPaths({});
            QIcon::setThemeSearchPaths(paths);
        },
        Qt::DirectConnection);

    // The menu's own icons, where no theme has an icon of the name. Looked up
    // as the icon loader's fallback, not as a theme folder: each lookup in a
    // theme folder of the resources tries every folder of the theme's index.
    QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << QStringLiteral(":/icons/hicolor/scalable/apps"));

    QmlRegistration::registerTypes();

    QQmlApplicationEngine engine;
    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("KivoTheme"), &theme);
    context->setContextProperty(QStringLiteral("DragPathProxy"), &dragPathProxy);
    context->setContextProperty(QStringLiteral("Clipboard"), &clipboard);
    context->setContextProperty(QStringLiteral("ThumbnailImageProvider"), thumbnailProvider);
    context->setContextProperty(QStringLiteral("KeySequenceProvider"), &keySequenceProvider);
    context->setContextProperty(QStringLiteral("UpdateMode"), UpdateMode::instance());
    context->setContextProperty(QStringLiteral("CommandServer"), &commandServer);
    context->setContextProperty(QStringLiteral("User"), &user);
    context->setContextProperty(QStringLiteral("WindowEventFilter"), &windowEventFilter);
    // The engine owns the provider from here on.
    engine.addImageProvider(QStringLiteral("thumbnailImageProvider"), thumbnailProvider);

    const QUrl mainUrl(QStringLiteral("qrc:/main.qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [mainUrl](QObject *object, const QUrl &url) {
            if (!object && url == mainUrl) {
                QCoreApplication::exit(-1);
            }
        },
        Qt::QueuedConnection);
    engine.load(mainUrl);
    if (engine.rootObjects().isEmpty()) {
        return -1;
    }
    QObject *window = engine.rootObjects().constFirst();
    window->installEventFilter(&windowEventFilter);
    // Once the menu directory is ready the start has settled: the content is
    // built then, while the window is hidden, and not at the first click.
    // The menu directory's build, the models' collectors and the pages free much of what they
    // made, on several threads whose heaps keep the freed pages: they go back to the system
    // once the work is done. The pages and rows that a hiding let go hold JavaScript objects
    // that only a collection frees.
    HiddenCleanup heapTrim(qobject_cast<QWindow *>(window), HeapTrimDelayMs, [&engine] {
        engine.collectGarbage();
        ::malloc_trim(0);
    });
    // The window's image goes once the hiding is handled: the next opening draws it anew.
    QObject::connect(qobject_cast<QWindow *>(window), &QWindow::visibleChanged, &heapTrim, [&heapTrim](bool visible) {
        if (!visible) {
            QTimer::singleShot(0, &heapTrim, [] { WindowImageMemory::releaseWhileHidden(); });
        }
    });
    const auto prepareContent = [window, &heapTrim] {
        QMetaObject::invokeMethod(window, "prepareContent");
        heapTrim.schedule();
    };
    QObject::connect(Menu::instance(), &Menu::updateFinished, window, prepareContent);
    if (!Menu::instance()->isUpdating()) {
        QTimer::singleShot(0, window, prepareContent);
    }

    commandServer.processLocalArguments(QCoreApplication::arguments());
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &SingleApplication::messageReceived, &commandServer, &CommandServer::onMessageReceived);
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app,
        [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    return app.exec();
}
