// SPDX-License-Identifier: GPL-3.0-or-later
// The menu as a Russian user meets it (LANG=ru_RU.UTF-8, LANGUAGE=ru) on a
// virtual X server without a window manager: the help of a second start, the
// window, the menu directory and the places in Russian, and screenshots of
// every tab, a context menu and the search page under build/screenshots/ru-*.

#include "menuprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace MenuProcess;

namespace {

const QString Menu = QStringLiteral(KIVO_START_MENU);
const QString Fixture = QStringLiteral(KIVO_E2E_FIXTURE);
const QString ScreenshotDir = QStringLiteral(KIVO_SCREENSHOT_DIR);

// The window at the bottom-left corner above a 40-pixel taskbar, in window
// coordinates: tabs 75 pixels apart in the 100-pixel tab bar below the
// 88-pixel header; rows 40 high in columns 348 wide, from 8 pixels down.
QPoint tab(int index)
{
    return {50, 1 + 88 + 40 + 75 * index};
}

QPoint row(int column, int index)
{
    return {102 + column * 349 + 174, 1 + 88 + 8 + 40 * index + 20};
}

// Russian names, as the applications' desktop files carry them.
const QList<QPair<QString, QString>> RussianNames{
    {"org.kivo.browser", "Веб-браузер"},
    {"org.kivo.calculator", "Калькулятор"},
    {"org.kivo.chess", "Шахматы"},
    {"org.kivo.sheets", "Электронные таблицы"},
    {"org.kivo.terminal", "Терминал"},
    {"org.kivo.writer", "Текстовый процессор"},
};

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class RussianMenuTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QProcess m_menu;

    static QString menuDir() { return qEnvironmentVariable("XDG_CACHE_HOME") + "/kivo-start-menu/menu"; }

    static QString show(const QStringList &arguments = {})
    {
        run(Menu, QStringList{"-p", "2", "-s", "40"} + arguments);
        if (!QTest::qWaitFor([] { return visibleWindows().size() == 1; }, Timeout)) {
            return QString();
        }
        return visibleWindows().constFirst();
    }

    static void hide()
    {
        run(Menu, {"--hide"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), Timeout);
    }

    // The screen where the menu and its popups are, once it has stopped changing.
    static void screenshot(const QString &name)
    {
        QDir().mkpath(ScreenshotDir);
        const QImage picture = stillPictureOtherThan(QStringLiteral("root"), QImage(), QRect(0, 434, 1280, 550));
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(ScreenshotDir + "/ru-" + name + ".png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString data = m_dir.filePath("data");
        QVERIFY(QDir().mkpath(data + "/applications"));
        for (const auto &name : RussianNames) {
            const QString file = "/applications/" + name.first + ".desktop";
            QFile copy(data + file);
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(fileText(Fixture + file).toUtf8() + "Name[ru]=" + name.second.toUtf8() + "\n");
        }
        QVERIFY(useDataFolder(data));
        qputenv("LANG", "ru_RU.UTF-8");
        qputenv("LANGUAGE", "ru");

        m_menu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_menu.start(Menu, {"--hidden"});
        QVERIFY(m_menu.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceListens(), Timeout);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(menuDir() + "/Office/org.kivo.writer.desktop"), Timeout);
    }

    void cleanupTestCase() { quit(Menu, m_menu); }

    void cleanup()
    {
        if (!visibleWindows().isEmpty()) {
            hide();
        }
    }

    // The front answers without the interface: its own texts and Qt's.
    void helpOfASecondStart()
    {
        int status = -1;
        const QString help = run(Menu, {"--help"}, &status);
        QCOMPARE(status, 0);
        QVERIFY2(help.contains("Панель поиска Kivo"), qPrintable(help));
        QVERIFY2(help.contains("--toggle                   Показать или скрыть окно"), qPrintable(help));
        QVERIFY2(help.contains("-d, --debug                Включить отладочный вывод"), qPrintable(help));
        QVERIFY2(help.contains("Параметры:"), qPrintable(help));
        QVERIFY(visibleWindows().isEmpty());
    }

    // The categories without a ".directory" file of their own get the menu's names.
    void menuDirectoryInRussian()
    {
        QVERIFY(fileText(menuDir() + "/Office/.directory").contains("Name=Офис\n"));
        QVERIFY(fileText(menuDir() + "/.directory").contains("Name=Приложения\n"));
    }

    void everyTab()
    {
        const QString window = show();
        QVERIFY(!window.isEmpty());
        QCOMPARE(run("xdotool", {"getwindowname", window}).trimmed(), QStringLiteral("Меню «Пуск»"));
        screenshot("applications");
        const QStringList tabs{"favorites", "computer", "recent", "parameters", "shutdown"};
        for (int index = 0; index < tabs.size(); ++index) {
            QVERIFY(clickAndSettle(window, tab(index + 1)));
            screenshot(tabs.at(index));
        }
        // The session actions, behind the user's picture.
        QVERIFY(clickAndSettle(window, {50, 44}));
        screenshot("sessions");
        // The places were made in the user's language when the Computer tab first showed.
        QVERIFY(fileText(QDir::homePath() + "/.kivo/places/Home.desktop").contains("Name=Домашняя\n"));
    }

    // A category's applications, and the context menu of the first with its "Add to:" submenu.
    void contextMenu()
    {
        const QString window = show();
        QVERIFY(!window.isEmpty());
        // The menu opens on the tab it showed last.
        QVERIFY(clickAndSettle(window, tab(1)));
        QVERIFY(clickAndSettle(window, tab(0)));
        QVERIFY(clickAndSettle(window, row(0, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window).width(), 800, Timeout);
        screenshot("category");
        // Into the applications and their first one's context menu, which opens on "Add to:".
        const QImage category = stillPictureOtherThan(window);
        run("xdotool", {"key", "Right"});
        QVERIFY(!stillPictureOtherThan(window, category).isNull());
        run("xdotool", {"key", "Menu"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 2, Timeout);
        run("xdotool", {"key", "Right"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 3, Timeout);
        screenshot("contextmenu");
        run("xdotool", {"key", "Escape"});
        run("xdotool", {"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, Timeout);
    }

    // A Russian name found, and the current result's details beside the results and their category bar.
    void searchResults()
    {
        const QString window = show({"-q", "текст"});
        QVERIFY(!window.isEmpty());
        QVERIFY(!stillPictureOtherThan(window).isNull());
        run("xdotool", {"key", "--delay", "100", "Down", "Down"});
        QTRY_COMPARE_WITH_TIMEOUT(geometry(window).width(), 800, Timeout);
        screenshot("search-results");
    }

    void searchTexts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{"-q", "zzqqxx"};
        QTest::newRow("only") << QStringList{"--search-only"};
    }

    // The text where nothing is found, and the search-only menu before any text.
    void searchTexts()
    {
        QFETCH(QStringList, arguments);
        QVERIFY(!show(arguments).isEmpty());
        screenshot(QStringLiteral("search-") + QTest::currentDataTag());
    }
};

QTEST_MAIN(RussianMenuTest)
#include "russianmenutest.moc"
