// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to search results on the screen, in the configuration a user gets
// (the full menu with the menu's default renderer and every runner it
// allows), over 2,000 generated applications: the time from a key pressed
// through the X server's test extension until the results column shows the
// text's settled top results, for the last letter typed into a settled field
// and for the first letter typed into the menu just opened or into the search
// page's emptied field; and the time from
// a second instance's --toggle with -q TEXT to that text's results drawn.
// Needs an X server without a window manager and a session of its own:
//   tests/session-run.sh --x11 --activities -- build/bin/searchpagebench [rounds] [--shots DIR]
// Also under taskset -c 0,1 for two cores. --shots keeps the pictures the
// times are measured against, to look at.

#include "benchtools.h"
#include "generatedapplications.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xtest.h>

#include <map>
#include <string>

namespace {

// The top of the results column in the full menu, in window coordinates: the
// first section header and two rows under the category bar.
constexpr int ResultsX = 1 + 100 + 1 + 8;
constexpr int ResultsY = 89 + 41;
constexpr int ResultsWidth = 330;
constexpr int ResultsHeight = 130;
constexpr int Applications = 2000;

// Keysyms of the keys typed besides Latin-1 text.
constexpr xcb_keysym_t BackSpace = 0xff08;
constexpr xcb_keysym_t Escape = 0xff1b;
constexpr xcb_keysym_t ControlL = 0xffe3;

const QStringList LastLetterQueries{"application 12", "application 345", "application 1999", "application 7",
    "application 88", "application 501", "application 1234", "application 60"};
const QStringList FirstLetters{"a", "e", "p", "d", "o"};
const QStringList ToggleQueries{"application 42", "example"};

using Picture = std::vector<uint8_t>;

class Bench
{
public:
    explicit Bench(QString shots)
        : m_menu(QByteArrayLiteral(KIVO_START_MENU))
        , m_connection(xcb_connect(nullptr, nullptr))
        , m_shots(std::move(shots))
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        m_minKeycode = setup->min_keycode;
        const xcb_get_keyboard_mapping_cookie_t cookie
            = xcb_get_keyboard_mapping(m_connection, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1);
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> reply(
            xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr), &free);
        if (reply) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
            m_symsPerCode = reply->keysyms_per_keycode;
            m_keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
        }
    }

    void start()
    {
        m_first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_first.start(QString::fromUtf8(m_menu), {QStringLiteral("--hidden")});
        while (!instanceListens()) {
            QThread::msleep(5);
        }
        waitUntilIdle(m_first.processId());
        // Out of the way of the rows: no hover changes the pictures.
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, 1270, 5, 0);
        xcb_flush(m_connection);
    }

    void stop()
    {
        runOnce({m_menu.constData(), "--quit"});
        m_first.waitForFinished();
    }

    // Opens the menu with a command line; the time of the command's start.
    Clock::time_point open(const std::vector<const char *> &extra = {})
    {
        std::vector<const char *> command{m_menu.constData(), "--toggle", "-p", "2", "-s", "40"};
        command.insert(command.end(), extra.begin(), extra.end());
        const int mapsBefore = m_watcher.maps();
        Clock::time_point started;
        runOnce(command, &started);
        Clock::time_point mapped;
        if (!m_watcher.waitForMap(mapsBefore, &mapped)) {
            fail("the window was not mapped");
        }
        return started;
    }

    void close()
    {
        press(Escape);
        settle();
    }

    void type(const QString &text)
    {
        for (const QChar c : text) {
            press(c.unicode());
        }
    }

    void clearField()
    {
        key(ControlL, true);
        press('a');
        key(ControlL, false);
        press(BackSpace);
    }

    // Presses and releases a key; the time it was sent.
    Clock::time_point press(xcb_keysym_t keysym)
    {
        key(keysym, true);
        const Clock::time_point sent = Clock::now();
        key(keysym, false);
        return sent;
    }

    void settle()
    {
        waitUntilIdle(m_first.processId());
        Picture last = results();
        for (int same = 0; same < 3;) {
            QThread::msleep(50);
            const Picture now = results();
            same = now == last ? same + 1 : 0;
            last = now;
        }
    }

    Picture results() const
    {
        return pixels(m_connection, m_watcher.lastWindow(), ResultsX, ResultsY, ResultsWidth, ResultsHeight);
    }

    // Milliseconds from @p since until the results column shows @p expected; negative after 10 s.
    double until(const Picture &expected, Clock::time_point since) const
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (results() != expected) {
            if (Clock::now() > deadline) {
                return -1;
            }
            QThread::usleep(200);
        }
        return millisecondsSince(since);
    }

    void keep(const Picture &picture, const QString &name) const
    {
        if (m_shots.isEmpty() || picture.size() != size_t(4 * ResultsWidth * ResultsHeight)) {
            return;
        }
        QDir().mkpath(m_shots);
        QImage(picture.data(), ResultsWidth, ResultsHeight, QImage::Format_RGB32)
            .save(m_shots + QLatin1Char('/') + QString(name).replace(QLatin1Char(' '), QLatin1Char('_'))
                + QStringLiteral(".png"));
    }

    [[noreturn]] static void fail(const char *what)
    {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }

private:
    void key(xcb_keysym_t keysym, bool down)
    {
        const xcb_keycode_t code = keycode(keysym);
        if (code == 0) {
            fail("a key is not on the keyboard map");
        }
        xcb_test_fake_input(
            m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // A key whose unshifted symbol is @p keysym.
    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        for (size_t i = 0; m_symsPerCode > 0 && i < m_keysyms.size(); i += m_symsPerCode) {
            if (m_keysyms[i] == keysym) {
                return xcb_keycode_t(m_minKeycode + i / m_symsPerCode);
            }
        }
        return 0;
    }

    QByteArray m_menu;
    MapWatcher m_watcher;
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    QString m_shots;
    QProcess m_first;
    xcb_keycode_t m_minKeycode = 0;
    size_t m_symsPerCode = 0;
    std::vector<xcb_keysym_t> m_keysyms;
};

void print(const char *what, const std::vector<double> &values, const char *goal)
{
    std::printf("  %-52s n %3zu  median %6.1f ms  p90 %6.1f ms  p95 %6.1f ms   goal: %s\n", what, values.size(),
        median(values), percentile(values, 0.9), percentile(values, 0.95), goal);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments = app.arguments();
    if (!qEnvironmentVariableIsSet("KIVO_TEST_HOME")) {
        std::fprintf(stderr, "run me through tests/session-run.sh --x11 --activities\n");
        return 1;
    }
    const int rounds = arguments.size() > 1 && arguments.at(1).toInt() > 0 ? arguments.at(1).toInt() : 10;
    const int shotsAt = arguments.indexOf(QStringLiteral("--shots"));
    const QString shots = shotsAt > 0 && shotsAt + 1 < arguments.size() ? arguments.at(shotsAt + 1) : QString();

    const QString applications
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
    if (!GeneratedApplications::install(applications, Applications)) {
        Bench::fail("cannot write the generated applications");
    }

    Bench bench(shots);
    bench.start();

    // What each text's settled results look like; a query whose last letter
    // changes nothing at the top tells nothing and is left out.
    std::map<QString, Picture> settled;
    const auto learn = [&](const QString &text) {
        bench.open();
        bench.settle();
        bench.type(text);
        bench.settle();
        settled[text] = bench.results();
        bench.keep(settled[text], text);
        bench.close();
    };
    QStringList lastLetterQueries;
    for (const QString &query : LastLetterQueries) {
        learn(query);
        learn(query.chopped(1));
        if (settled[query] != settled[query.chopped(1)]) {
            lastLetterQueries << query;
        } else {
            std::fprintf(stderr, "\"%s\": the last letter changes nothing at the top, left out\n", qPrintable(query));
        }
    }
    for (const QString &letter : FirstLetters) {
        learn(letter);
    }
    for (const QString &query : ToggleQueries) {
        learn(query);
    }

    std::vector<double> lastLetter;
    std::vector<double> firstLetter;
    std::vector<double> emptiedField;
    std::vector<double> toggle;
    int missed = 0;
    const auto note = [&missed](std::vector<double> *values, double value) {
        if (value < 0) {
            ++missed;
        } else {
            values->push_back(value);
        }
    };
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
        bench.open();
        bench.settle();
        for (const QString &query : qAsConst(lastLetterQueries)) {
            bench.type(query.chopped(1));
            bench.settle();
            const Clock::time_point sent = bench.press(query.back().unicode());
            note(&lastLetter, bench.until(settled[query], sent));
            bench.clearField();
            bench.settle();
        }
        // The search page stays while the field has the focus: no page is made for these.
        for (const QString &letter : FirstLetters) {
            const Clock::time_point sent = bench.press(letter.at(0).unicode());
            note(&emptiedField, bench.until(settled[letter], sent));
            bench.clearField();
            bench.settle();
        }
        bench.close();

        for (const QString &letter : FirstLetters) {
            bench.open();
            bench.settle();
            const Clock::time_point sent = bench.press(letter.at(0).unicode());
            note(&firstLetter, bench.until(settled[letter], sent));
            bench.settle();
            bench.close();
        }

        for (const QString &query : ToggleQueries) {
            const QByteArray text = query.toUtf8();
            const Clock::time_point started = bench.open({"-q", text.constData()});
            note(&toggle, bench.until(settled[query], started));
            bench.settle();
            bench.close();
        }
    }
    bench.stop();

    std::printf(
        "%d rounds, full menu, default renderer and runners, %d generated applications\n", rounds, Applications);
    print("last letter to the text's top results drawn:", lastLetter, "p95 at most 18 ms");
    print("first letter into the menu just opened, to its results:", firstLetter, "p95 at most 31 ms");
    print("first letter into the search page's emptied field:", emptiedField, "p95 at most 31 ms");
    print("--toggle -q TEXT (second instance) to the results drawn:", toggle, "none set");
    if (missed > 0) {
        std::printf("  %d keystrokes whose results were not drawn within 10 s\n", missed);
    }
    return 0;
}
