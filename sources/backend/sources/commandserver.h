// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QObject>

/**
 * The start menu's command line. The first instance evaluates its own command
 * line once; every later start forwards its command line here. An evaluation
 * sets the placement properties and emits one of show(), hide(), toggle() or
 * hiddenRun(), optionally followed by requestedMenuSettings(). Options that a
 * command line leaves out are reset to their defaults.
 */
class CommandServer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString startSearchText READ startSearchText NOTIFY startSearchTextChanged)
    Q_PROPERTY(bool searchOnly READ searchOnly WRITE setSearchOnly NOTIFY searchOnlyChanged)
    Q_PROPERTY(QString monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int taskbarSize READ taskbarSize WRITE setTaskbarSize NOTIFY taskbarSizeChanged)
public:
    explicit CommandServer(QObject *parent = nullptr);

    QString startSearchText() const;
    void setStartSearchText(const QString &text);
    bool searchOnly() const;
    void setSearchOnly(bool searchOnly);
    QString monitor() const;
    void setMonitor(const QString &monitor);
    int position() const;
    void setPosition(int position);
    int taskbarSize() const;
    void setTaskbarSize(int size);

    /**
     * The first instance's own command line, once the front has answered
     * --help, --quit and a parse error (parseArguments()).
     */
    void processLocalArguments(const QStringList &arguments);
    /**
     * A forwarded command line: --quit ends the event loop, and no later one
     * is looked at; --help is not looked at.
     */
    void processRemoteArguments(const QStringList &arguments);
    /**
     * Every start's command line, before the instance is decided: prints a
     * parse error, and answers --help by ending the process, both in the
     * user's language.
     */
    void parseArguments(const QStringList &arguments);
    /** Whether the last parse asked for --quit. */
    bool quitRequested() const;
    /** Sets the properties and emits the command signals from the last parse. */
    void applyArguments();

    void printHelp();
    void printError();

    /**
     * The single-instance message for an argument list: the arguments joined
     * with "|", where a "|" or "\" inside an argument is escaped with "\", so
     * that splitMessage() gives back the same list.
     */
    static QString joinArguments(const QStringList &arguments);
    static QStringList splitMessage(const QString &message);

public Q_SLOTS:
    void onMessageReceived(const QString &message);

Q_SIGNALS:
    void startSearchTextChanged();
    void searchOnlyChanged();
    void monitorChanged();
    void positionChanged();
    void taskbarSizeChanged();
    void show();
    void hide();
    void toggle();
    void hiddenRun();
    void requestedMenuSettings();

private:
    void parse(const QStringList &arguments);
    void logArguments(const QStringList &arguments) const;

    bool m_searchOnly = false;
    QString m_monitor;
    int m_position = 0;
    int m_taskbarSize = 0;
    QString m_startSearchText;
    bool m_quitting = false;
    QCommandLineParser m_parser;
};
