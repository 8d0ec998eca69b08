// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

/**
 * Starts the desktop's programs, and does their job through the frameworks
 * where a program is missing, so that the menu works on any freedesktop
 * desktop.
 *
 * A program found on PATH (or at its absolute path) is started detached with
 * its argument list, as it always was. Without it, the job is done instead by:
 * - "kivo-open -e PATH": KIO's application launcher for an application's
 *   desktop file, KIO's URL opener (the user's default application) for the
 *   URL of a link or for any other file, folder or URL;
 * - "kivo-open -o PATH": KIO's "open with" dialog;
 * - "kivo-props -s PATH": KIO's properties dialog, for a file or URL;
 * - "kivo-fops --copy FROM DIR": a KIO copy job, its progress shown by the
 *   desktop's job view server where one runs;
 * - "kivo-term --noclose -e COMMAND": x-terminal-emulator, told to keep its
 *   window open where the terminal is known to take such an option;
 * - "kivo-wmfunc COMMAND": the screen saver (lock), the login manager
 *   (lock, log out, sleep, hibernation, reboot, shut down) and the display
 *   manager (a new session), over D-Bus;
 * - "marel-systemsettings [MODULE]": kcmshell5 or systemsettings, for a
 *   module that is installed;
 * - "kivo-menuedit": kmenuedit.
 * Fallback programs are started with argument lists too; nothing goes
 * through a shell.
 */
class ProgramLauncher
{
    Q_DECLARE_TR_FUNCTIONS(ProgramLauncher)

public:
    enum class Way {
        Program, ///< the program itself
        Fallback, ///< its job done another way
        Unavailable, ///< neither: the action cannot be done here
    };

    /** How start() would do the job now; asks PATH and, for session actions, the buses. */
    static Way choose(const QString &program, const QStringList &arguments);
    /** Whether the job can be done at all, by the program or a fallback. */
    static bool canStart(const QString &program, const QStringList &arguments);
    /**
     * Starts the program detached or its fallback, and waits for neither.
     * False when neither can start, with a debug message; a fallback's later
     * failure is reported as the frameworks report it (a dialog, one line on
     * standard error).
     */
    static bool start(const QString &program, const QStringList &arguments);

    /** A fallback's target: a path, or a URL with a scheme such as "trash:/"; invalid otherwise. */
    static QUrl targetUrl(const QString &target);
};
