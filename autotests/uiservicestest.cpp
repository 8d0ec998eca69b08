// SPDX-License-Identifier: GPL-3.0-or-later
// The small service objects of the interface, on real files and a real X
// server (Xvfb) for the window helpers.
#include "contextmenulibraries.h"
#include "dragpathproxy.h"
#include "iconnameprovider.h"
#include "kivothumbnails.h"
#include "qmlprocess.h"
#include "screenwatcher.h"
#include "startmenuutils.h"
#include "thumbnailimageprovider.h"
#include "user.h"
#include "windoweventfilter.h"
#include "windowmanager.h"

#include <KConfigGroup>
#include <KDesktopFile>

#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <dlfcn.h>
#include <sys/stat.h>

// Drives each service object through its public calls and compares the results, signal counts and
// log lines with fixed values. The slots share one temporary folder for the images, links and
// desktop files they make. A function with a `_data` twin runs once per row of that table, while
// the others build their own input. Signal spies count notifications, and the polling macros run
// the event loop wherever an answer arrives later. Environment variables and the message handler
// belong to the whole process, so a slot that changes one puts it back.
class UiServicesTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is removed with its contents. What one slot writes is
    // still there for the next, so file names must differ between slots.
    QTemporaryDir m_dir;

    // Gives the full path of the saved image, or an empty string when saving fails. QImage picks
    // the file format from the suffix of the name.
    QString writeImage(const QString &name, QSize size, Qt::GlobalColor color)
    {
        // The pixels of a new QImage are uninitialised until fill(). RGB32 is opaque and PNG is
        // lossless, so a colour read back later can be compared exactly.
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name);
        if (!image.save(path)) {
            return QString();
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QTest::ignoreMessage fails a test whose expected message never comes, and two of the
        // slots below expect debug messages, so debug output has to be switched on first.
        QLoggingCategory::setFilterRules(QStringLiteral("general.debug=true"));
        QVERIFY(m_dir.isValid());
    }

    // The context menus' library loads without a word; one that cannot be
    // loaded is named, with the dynamic loader's reason.
    void contextMenuLibraries()
    {
        // Static because a message handler is a plain function pointer: the lambda can't capture,
        // but it can reach a static. The comparison adds 1 for a warning and 0 for other messages.
        static int warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &) { warnings += type == QtWarningMsg; });
        ContextMenuLibraries().load();
        // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
        // counting handler installed for the later slots.
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, 0);
        // RTLD_NOLOAD loads nothing: it yields a handle only if the library is already in the
        // process, which is what load() has to achieve.
        QVERIFY(::dlopen("libKF5XmlGui.so.5", RTLD_NOW | RTLD_NOLOAD));

        // Has to be announced before the call that logs it, and the text must match in full,
        // including the dynamic loader's own wording.
        QTest::ignoreMessage(QtWarningMsg,
            "Cannot load the context menus' library libKivoNoSuchLibrary.so.5: "
            "libKivoNoSuchLibrary.so.5: cannot open shared object file: No such file or directory");
        QVERIFY(!ContextMenuLibraries::loadLibrary("libKivoNoSuchLibrary.so.5"));
    }

    void iconNames_data()
    {
        QTest::addColumn<QVariant>("source");
        QTest::addColumn<QString>("name");
        QTest::newRow("theme icon") << QVariant::fromValue(QIcon::fromTheme(QStringLiteral("edit-copy")))
                                    << QStringLiteral("edit-copy");
        QTest::newRow("icon not from the theme") << QVariant::fromValue(QIcon()) << QString();
        QTest::newRow("string") << QVariant(QStringLiteral("document-open")) << QStringLiteral("document-open");
        // A QVariant holding a number converts to a string, so 42 is accepted and becomes the name
        // "42".
        QTest::newRow("number") << QVariant(42) << QStringLiteral("42");
    }

    void iconNames()
    {
        QFETCH(QVariant, source);
        QFETCH(QString, name);
        IconNameProvider provider;
        // Set before the spy exists, so it isn't counted. It makes the row's source a real change,
        // and shows in the empty-name row that the old name is dropped.
        provider.setSource(QStringLiteral("placeholder"));
        QSignalSpy sourceChanged(&provider, &IconNameProvider::sourceChanged);
        provider.setSource(source);
        QCOMPARE(provider.name(), name);
        QCOMPARE(sourceChanged.count(), 1);
        // An equal source set again must stay silent, so the count remains 1.
        provider.setSource(source);
        QCOMPARE(sourceChanged.count(), 1);
    }

    void iconNameOfSomethingElse()
    {
        IconNameProvider provider;
        provider.setSource(QStringLiteral("edit-copy"));
        QTest::ignoreMessage(QtDebugMsg, "IconNameProvider cant convert a source to QIcon or QString.");
        // A QRect converts to neither an icon nor a string. The name must then become empty
        // instead of staying "edit-copy".
        provider.setSource(QVariant::fromValue(QRect(1, 2, 3, 4)));
        QCOMPARE(provider.name(), QString());
    }

    void thumbnailOfAnImage()
    {
        const QString path = writeImage(QStringLiteral("big.png"), QSize(2000, 1000), Qt::red);
        QVERIFY(!path.isEmpty());
        const QImage thumbnail
            = KivoThumbnails::thumbnailImage(path, KivoThumbnails::ExtraLarge, QStringLiteral("image/png"));
        // The longer side is brought to 512 and the ratio kept: 2000 x 1000 times 0.256 gives 512
        // x 256.
        QCOMPARE(thumbnail.size(), QSize(512, 256));
        QCOMPARE(thumbnail.pixelColor(10, 10), QColor(Qt::red));

        // Small images are not enlarged.
        const QString small = writeImage(QStringLiteral("small.png"), QSize(20, 10), Qt::blue);
        QCOMPARE(KivoThumbnails::thumbnailImage(small, KivoThumbnails::ExtraLarge, QStringLiteral("image/png")).size(),
            QSize(20, 10));
    }

    void noThumbnailForWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mimeType");
        const QString broken = m_dir.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        // The link itself exists, but its target was never created, so opening it fails.
        const QString dangling = m_dir.filePath(QStringLiteral("dangling.png"));
        QFile::link(m_dir.filePath(QStringLiteral("gone.png")), dangling);
        const QString pipe = m_dir.filePath(QStringLiteral("pipe.png"));
        // mkfifo returns 0 on success and fails if the name is taken, so this name must not be
        // used elsewhere in the folder.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        QTest::newRow("broken image") << broken << "image/png";
        QTest::newRow("dangling link") << dangling << "image/png";
        QTest::newRow("directory") << m_dir.path() << "inode/directory";
        // Reading a pipe nobody writes to would block for ever.
        QTest::newRow("pipe") << pipe << "image/png";
        QTest::newRow("type without a thumbnailer") << broken << "application/x-kivo-unknown";
    }

    void noThumbnailForWhatCannotBeRead()
    {
        QFETCH(QString, path);
        QFETCH(QString, mimeType);
        QVERIFY(KivoThumbnails::thumbnailImage(path, KivoThumbnails::ExtraLarge, mimeType).isNull());
        // A null image is the expected answer, so a flag of its own is needed to tell "answered
        // with nothing" from "not answered yet". The request must call back on failure too.
        bool answered = false;
        QImage preview;
        KivoThumbnails::requestPreview(path, KivoThumbnails::ExtraLarge, mimeType, this, [&](const QImage &image) {
            answered = true;
            preview = image;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY(preview.isNull());
    }

    // A type that goes through KDE's preview job is made while the event loop runs on.
    void providerNeverWaitsForAPreview()
    {
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!QFileInfo::exists(font)) {
            QSKIP("needs a font file");
        }
        ThumbnailImageProvider provider;
        QSignalSpy ready(&provider, &ThumbnailImageProvider::thumbnailReady);
        bool reentered = false;
        // A zero timer fires as soon as an event loop runs. If load() ran a nested loop to wait
        // for the preview, the flag would be set by the time it returned.
        QTimer::singleShot(0, this, [&reentered] { reentered = true; });
        QElapsedTimer timer;
        timer.start();
        const bool loaded = provider.load(font);
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!reentered);
        // A load that returns false may still finish later. The signal then carries the path, and
        // the image can be requested under that same path.
        if (!loaded && ready.wait(10000)) {
            QCOMPARE(ready.first().first().toString(), font);
            QVERIFY(!provider.requestImage(font, nullptr, QSize()).isNull());
        }
    }

    void providerKeepsTheLastThumbnail()
    {
        const QString first = writeImage(QStringLiteral("first.png"), QSize(30, 30), Qt::green);
        const QString second = writeImage(QStringLiteral("second.png"), QSize(40, 20), Qt::yellow);
        ThumbnailImageProvider provider;
        QVERIFY(provider.load(first));
        QVERIFY(provider.load(second));
        for (const QString &id : {first, second}) {
            QSize size;
            // Only the latest thumbnail is held, so both ids give the 40 x 20 image of the second
            // file. The requested 10 x 10 is not applied, and the reported size is that of the
            // image itself.
            const QImage image = provider.requestImage(id, &size, QSize(10, 10));
            QCOMPARE(image.size(), QSize(40, 20));
            QCOMPARE(size, QSize(40, 20));
        }
        // A failed load also drops the thumbnail held so far, so the second file's image is gone
        // afterwards.
        QVERIFY(!provider.load(m_dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(provider.requestImage(second, nullptr, QSize()).isNull());
    }

    void proxyDirPath()
    {
        DragPathProxy proxy;
        QSignalSpy changed(&proxy, &DragPathProxy::proxyDirPathChanged);
        proxy.setProxyDirPath(m_dir.path());
        QCOMPARE(proxy.proxyDirPath(), m_dir.path() + QLatin1Char('/'));
        QCOMPARE(changed.count(), 1);
        // The same folder without its "/" is a new text, though the value stays.
        proxy.setProxyDirPath(m_dir.path());
        QCOMPARE(changed.count(), 2);
        // This text equals the stored value, slash included, so no signal follows.
        proxy.setProxyDirPath(m_dir.path() + QLatin1Char('/'));
        QCOMPARE(changed.count(), 2);

        QTest::ignoreMessage(QtDebugMsg, "Not correct proxy dir path.");
        // A folder that doesn't exist is refused: the old value stays and nothing is signalled.
        proxy.setProxyDirPath(m_dir.filePath(QStringLiteral("no-such-folder")));
        QCOMPARE(proxy.proxyDirPath(), m_dir.path() + QLatin1Char('/'));
        QCOMPARE(changed.count(), 2);
    }

    void uriListEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("entry");
        QTest::newRow("plain") << "/usr/share/applications/kate.desktop"
                               << "file:///usr/share/applications/kate.desktop";
        // Left bare, "#" would begin a fragment and "%" an escape, so they become %23 and %25, and
        // the blank becomes %20.
        QTest::newRow("hash, percent, blank") << "/home/u/My #1 100%.txt"
                                              << "file:///home/u/My%20%231%20100%25.txt";
        // Non-ASCII letters are escaped per UTF-8 byte: "É" is the two bytes C3 89.
        QTest::newRow("non-ASCII") << "/home/u/Écran.png"
                                   << "file:///home/u/%C3%89cran.png";
        QTest::newRow("url") << "https://example.org/a?b=c"
                             << "https://example.org/a?b=c";
    }

    void uriListEntry()
    {
        QFETCH(QString, path);
        QFETCH(QString, entry);
        QCOMPARE(DragPathProxy().uriListEntry(path), entry);
        // The way back: PreferLocalFile turns a file URL into its plain path and leaves other URLs
        // whole, so each row must return to its input.
        QCOMPARE(QUrl(entry).toString(QUrl::PreferLocalFile), path);
    }

    // An application dragged out of the menu is its installed desktop file.
    void uriListEntryOfAMenuEntry()
    {
        const QString installed = m_dir.filePath(QStringLiteral("tool.desktop"));
        // The temporary QFile creates an empty file and closes it at the end of the statement,
        // which is enough for the link to have a target.
        QFile(installed).open(QIODevice::WriteOnly);
        const QString link = StartMenuUtils::menuDir() + QStringLiteral("/Utilities/tool.desktop");
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(installed, link));
        QCOMPARE(DragPathProxy().uriListEntry(link), QUrl::fromLocalFile(installed).toString());
    }

    void draggedSettingsModule()
    {
        DragPathProxy proxy;
        proxy.setProxyDirPath(m_dir.path());
        // The module name in the URL ends up in the Exec line, the title names both the file and
        // the entry, and the icon is written by its theme name.
        const QString path = proxy.kcmProxyPath(QUrl(QStringLiteral("kcm://kcm_mouse")), QStringLiteral("Mouse"),
            QVariant::fromValue(QIcon::fromTheme(QStringLiteral("input-mouse"))));
        QCOMPARE(path, m_dir.filePath(QStringLiteral("Mouse.desktop")));
        const KDesktopFile file(path);
        QCOMPARE(file.desktopGroup().readEntry("Exec"), QStringLiteral("marel-systemsettings kcm_mouse"));
        QCOMPARE(file.readIcon(), QStringLiteral("input-mouse"));
        QCOMPARE(file.readName(), QStringLiteral("Mouse"));

        // A title with a "/" stays a file in the folder, and the path names it.
        const QString slashed = proxy.kcmProxyPath(QUrl(QStringLiteral("kcm://kcm_keys")),
            QStringLiteral("Keys/Shortcuts"), QStringLiteral("preferences-desktop-keyboard"));
        QCOMPARE(QFileInfo(slashed).absolutePath(), m_dir.path());
        QVERIFY(QFileInfo::exists(slashed));
        QCOMPARE(KDesktopFile(slashed).readIcon(), QStringLiteral("preferences-desktop-keyboard"));
    }

    void process()
    {
        QmlProcess process;
        // Without a program name there is nothing to run, so both calls must refuse.
        QVERIFY(!process.start());
        QVERIFY(!process.canStart({}));
        process.setName(QStringLiteral("kivo-no-such-program"));
        QVERIFY(!process.canStart({QStringLiteral("x")}));
        QVERIFY(!process.start({QStringLiteral("x")}));

        const QString marker = m_dir.filePath(QStringLiteral("started"));
        process.setName(QStringLiteral("touch"));
        QVERIFY(process.canStart({marker}));
        QVERIFY(process.start({marker}));
        // The program runs on its own after start() returns, so its file is polled for. The file
        // also proves that the argument was passed on.
        QTRY_VERIFY(QFileInfo::exists(marker));
    }

    void defaultFace()
    {
        // The account is the machine's own: only a user without a picture can be checked.
        if (!KUser(KUser::UseEffectiveUID).faceIconPath().isEmpty()) {
            QSKIP("The user running the test has a face icon");
        }
        QTemporaryDir data;
        // Kept so that the variable can be set back at the end. Pointing it at an empty folder
        // hides any default face installed on the machine.
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
        const User user;
        // Without the display manager's default face, the menu's own.
        QCOMPARE(user.faceIconUrl(), QStringLiteral("qrc:/icons/default-face.svg"));
        const QString face = data.filePath(QStringLiteral("kivo-dm/faces/.default.face.icon"));
        QVERIFY(QDir().mkpath(QFileInfo(face).absolutePath()));
        QFile file(face);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The same User object answers differently once the file exists, so the face must be
        // looked up on each call and not remembered. An empty file will do, as only its presence
        // counts.
        QCOMPARE(user.faceIconUrl(), QUrl::fromLocalFile(face).toString());
        qputenv("XDG_DATA_DIRS", dataDirs);
        QCOMPARE(user.loginName(), KUser(KUser::UseEffectiveUID).loginName());
    }

    // One screen only here: the window system's signals are raised by hand.
    void screenWatcher()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        ScreenWatcher watcher;
        QSignalSpy geometry(&watcher, &ScreenWatcher::screenGeometryChanged);
        QSignalSpy primary(&watcher, &ScreenWatcher::primaryScreenChanged);

        Q_EMIT screen->geometryChanged(screen->geometry());
        QCOMPARE(geometry.count(), 1);

        // A null screen stands for having no primary screen at all. The watcher must pass the
        // change on without using the pointer.
        Q_EMIT qGuiApp->primaryScreenChanged(nullptr);
        QCOMPARE(primary.count(), 1);
        // The screen that became primary again keeps its first connection too.
        Q_EMIT qGuiApp->primaryScreenChanged(screen);
        QCOMPARE(primary.count(), 2);
        Q_EMIT screen->geometryChanged(screen->geometry());
        // One signal came before and two come now, 3 in all, because the screen is connected
        // twice: once from the start and once on becoming primary again.
        QCOMPARE(geometry.count(), 3);
    }

    void maskBeforeWindow()
    {
        QQuickWindow window;
        window.resize(200, 200);
        WindowManager manager;
        manager.setMask(QRect(0, 0, 50, 50));
        manager.setWindow(&window);
        QVERIFY(window.mask().isEmpty());
        // The rectangle equals the one set before there was a window, so it doesn't count as a
        // change and the window stays without a mask. Only the differing rectangle below is
        // applied.
        manager.setMask(QRect(0, 0, 50, 50));
        QVERIFY(window.mask().isEmpty());
        manager.setMask(QRect(10, 10, 20, 20));
        QCOMPARE(window.mask(), QRegion(10, 10, 20, 20));
    }

    // Only an unmapping by someone else closes: the one that follows the
    // window's own hiding may come after the window was shown again.
    void closeWhenNoLongerExposed()
    {
        QQuickWindow window;
        window.resize(200, 200);
        WindowEventFilter filter;
        window.installEventFilter(&filter);
        QSignalSpy close(&filter, &WindowEventFilter::close);
        // Starting hidden, three toggles show, hide and show the window, so it ends up visible
        // with a hiding of its own in between.
        for (int i = 0; i < 3; ++i) {
            window.setVisible(!window.isVisible());
        }
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The same once more with a window that is already exposed, so the X server really unmaps
        // and maps it. Neither round may emit close.
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(close.count(), 0);

        // Another X client unmaps the window here, so Qt was never asked to hide it. The notice
        // arrives through the event loop, hence the polling below.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QString::number(window.winId())});
        QTRY_COMPARE(close.count(), 1);
    }
};

// The icons, screens and windows used here need a GUI application object, which the guiless main
// would not create.
QTEST_MAIN(UiServicesTest)

#include "uiservicestest.moc"
