// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandserver.h"

#include "kivoinit.h"
#include "kivologging.h"
#include "startmenuutils.h"
#include "translations.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Parses the menu's command lines and turns them into property changes and signals.
// parseArguments() handles help and errors at every start; the evaluation then goes through
// processLocalArguments() for the process's own line, or through onMessageReceived() for a line
// forwarded as one string by joinArguments(). Both ways end in applyArguments(), which reads the
// result of the last parse from the shared m_parser. So a parse must come before quitRequested()
// or applyArguments().
const QLatin1String QueryOption("query");
const QLatin1String SearchOnlyOption("search-only");
const QLatin1String HideOption("hide");
const QLatin1String ToggleOption("toggle");
const QLatin1String HiddenOption("hidden");
const QLatin1String MonitorOption("monitor");
const QLatin1String PositionOption("position");
const QLatin1String SizeOption("size");
const QLatin1String SettingsOption("settings");
const QLatin1String DebugOption("debug");
const QLatin1String QuitOption("quit");

const QChar Separator = QLatin1Char('|');
const QChar Escape = QLatin1Char('\\');

void writeOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Ends the process at once with status 0, once the help text is out: the
// front has built nothing that needs tearing down.
[[noreturn]] void exitProcess()
{
    // quick_exit() runs no destructors and need not write out buffered output, so both streams are
    // flushed first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::quick_exit(0);
}

} // namespace

// The option texts are translated here, once. A parser built before the translations are installed
// keeps its untranslated texts, which is why parseArguments() builds a second one.
CommandServer::CommandServer(QObject *parent)
    : QObject(parent)
{
    m_parser.setApplicationDescription(QCoreApplication::translate("main", kivoDescription()));
    m_parser.addHelpOption();
    m_parser.addOptions({
        {{QStringLiteral("q"), QueryOption}, tr("Prepend text to the current search query"), QStringLiteral("text"),
            QString()},
        {SearchOnlyOption, tr("Open only in search mode")},
        {HideOption, tr("Hide window")},
        {ToggleOption, tr("Show/Hide window")},
        {HiddenOption, tr("Start with hidden window")},
        {{QStringLiteral("m"), MonitorOption}, tr("Monitor name"), QStringLiteral("monitor"), QString()},
        {{QStringLiteral("p"), PositionOption}, tr("Corner position [0-3]"), QStringLiteral("position"),
            QStringLiteral("2")},
        {{QStringLiteral("s"), SizeOption}, tr("Taskbar height"), QStringLiteral("size"), QStringLiteral("0")},
        {SettingsOption, tr("Open menu settings dialog")},
        {{QStringLiteral("d"), DebugOption}, QCoreApplication::translate("main", "Enable debugging")},
        {QuitOption, tr("Quit application")},
    });
}

QString CommandServer::startSearchText() const
{
    return m_startSearchText;
}

void CommandServer::setStartSearchText(const QString &text)
{
    // The signal is sent only for a real change, here and in the other setters: a repeated command
    // line with the same values sends no change signals, but still its command signal.
    if (m_startSearchText != text) {
        m_startSearchText = text;
        Q_EMIT startSearchTextChanged();
    }
}

bool CommandServer::searchOnly() const
{
    return m_searchOnly;
}

void CommandServer::setSearchOnly(bool searchOnly)
{
    if (m_searchOnly != searchOnly) {
        m_searchOnly = searchOnly;
        Q_EMIT searchOnlyChanged();
    }
}

QString CommandServer::monitor() const
{
    return m_monitor;
}

void CommandServer::setMonitor(const QString &monitor)
{
    if (m_monitor != monitor) {
        m_monitor = monitor;
        Q_EMIT monitorChanged();
    }
}

int CommandServer::position() const
{
    return m_position;
}

void CommandServer::setPosition(int position)
{
    if (m_position != position) {
        m_position = position;
        Q_EMIT positionChanged();
    }
}

int CommandServer::taskbarSize() const
{
    return m_taskbarSize;
}

void CommandServer::setTaskbarSize(int size)
{
    if (m_taskbarSize != size) {
        m_taskbarSize = size;
        Q_EMIT taskbarSizeChanged();
    }
}

void CommandServer::processLocalArguments(const QStringList &arguments)
{
    logArguments(arguments);
    // parse() only reports failure through its result, and neither prints nor exits as process()
    // would. The first entry has to be the program name, which the parser skips.
    m_parser.parse(arguments); // the front reported an error already
    applyArguments();
}

void CommandServer::processRemoteArguments(const QStringList &arguments)
{
    // Messages queued behind a --quit still come while the event loop ends: none of them is applied.
    if (m_quitting) {
        return;
    }
    logArguments(arguments);
    parse(arguments);
    if (m_parser.isSet(QuitOption)) {
        m_quitting = true;
        QCoreApplication::quit();
        return;
    }
    applyArguments();
}

void CommandServer::parseArguments(const QStringList &arguments)
{
    // Forwarding shows nothing and loads no translations; help and errors
    // come from a parser whose texts are made once they are in.
    if (m_parser.parse(arguments) && !m_parser.isSet(QStringLiteral("help"))) {
        return;
    }
    Utils::installQtTranslations();
    Utils::installTranslations();
    CommandServer shown;
    // Parses the same line again, now to print any error in the user's language. After an error
    // without --help the method returns and leaves it to the caller to go on.
    shown.parse(arguments);
    if (shown.m_parser.isSet(QStringLiteral("help"))) {
        shown.printHelp();
        exitProcess();
    }
}

bool CommandServer::quitRequested() const
{
    return m_parser.isSet(QuitOption);
}

void CommandServer::applyArguments()
{
    // The properties are set before a command signal goes out, so that a slot showing the menu
    // already finds the new placement.
    setSearchOnly(m_parser.isSet(SearchOnlyOption));
    setMonitor(m_parser.value(MonitorOption));
    // Without the option this is the declared default, 2; a text that is not a number gives 0.
    setPosition(m_parser.value(PositionOption).toInt());
    setTaskbarSize(m_parser.value(SizeOption).toInt());
    setStartSearchText(m_parser.value(QueryOption));
    // Debugging is only ever switched on here: a later line without the option leaves it on.
    if (m_parser.isSet(DebugOption)) {
        StartMenuUtils::enableDebug(true);
    }

    // The first match wins: --hide together with --toggle only hides. With none of the three, the
    // menu is shown.
    if (m_parser.isSet(HideOption)) {
        Q_EMIT hide();
    } else if (m_parser.isSet(ToggleOption)) {
        Q_EMIT toggle();
    } else if (m_parser.isSet(HiddenOption)) {
        Q_EMIT hiddenRun();
    } else {
        Q_EMIT show();
    }
    if (m_parser.isSet(SettingsOption)) {
        Q_EMIT requestedMenuSettings();
    }
}

void CommandServer::printHelp()
{
    writeOut(m_parser.helpText());
}

void CommandServer::printError()
{
    writeOut(m_parser.errorText() + QLatin1Char('\n'));
}

QString CommandServer::joinArguments(const QStringList &arguments)
{
    QString message;
    for (int i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            message += Separator;
        }
        for (const QChar c : arguments.at(i)) {
            // The escape character is escaped too, so that a backslash in an argument is not taken
            // for the start of an escape. The arguments "a|b" and "c" become "a\|b|c".
            if (c == Separator || c == Escape) {
                message += Escape;
            }
            message += c;
        }
    }
    return message;
}

QStringList CommandServer::splitMessage(const QString &message)
{
    // Starts with one empty argument, so an empty message gives a list with one empty string, and
    // two separators in a row keep the empty argument between them.
    QStringList arguments{QString()};
    for (int i = 0; i < message.size(); ++i) {
        const QChar c = message.at(i);
        // The character after an escape is taken as it is, and ++i skips it in the loop. A lone
        // backslash at the end has nothing to escape and is kept.
        if (c == Escape && i + 1 < message.size()) {
            arguments.last() += message.at(++i);
        } else if (c == Separator) {
            arguments << QString();
        } else {
            arguments.last() += c;
        }
    }
    return arguments;
}

void CommandServer::onMessageReceived(const QString &message)
{
    processRemoteArguments(splitMessage(message));
}

void CommandServer::parse(const QStringList &arguments)
{
    // An error is printed but does not stop the caller, so processRemoteArguments() goes on with
    // whatever options the parser recognised.
    if (!m_parser.parse(arguments)) {
        printError();
    }
}

void CommandServer::logArguments(const QStringList &arguments) const
{
    if (LOG_GENERAL().isDebugEnabled()) {
        qCDebug(LOG_GENERAL) << "Args: " << arguments;
    }
}
