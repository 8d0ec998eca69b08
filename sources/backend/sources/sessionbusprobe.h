// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/**
 * Whether the session bus answers, found out before anything in the process
 * uses it.
 *
 * Qt connects to the session bus once per process, on the thread that asks
 * first, and waits for the bus daemon there: 25 s when the daemon accepts the
 * connection and never answers. Every D-Bus user of the menu, Qt's own
 * accessibility bridge among them, asks on the GUI thread. A bus that does
 * not answer is therefore asked once, with a short time-out, and when it
 * stays silent the process connects to no bus at all: everything that uses
 * the bus then finds none at once, as without a session bus.
 */
class SessionBusProbe
{
public:
    /**
     * Opens the bus of DBUS_SESSION_BUS_ADDRESS (else $XDG_RUNTIME_DIR/bus),
     * as the D-Bus library would, and waits at most @p timeoutMs for an
     * answer to the authentication. True also where there is no bus, or an
     * address of a kind the probe does not open: the D-Bus library fails or
     * connects at once there.
     */
    static bool answers(int timeoutMs);

    /**
     * Makes the process' session bus connection one to no bus, with the
     * environment of programs that the menu starts left as it was. Call it
     * before anything uses the bus, the application object included (a
     * platform theme may).
     */
    static void connectToNoBus();

    /** Why the process has no session bus, once connectToNoBus() ran; else empty. */
    static QString noBusReason();
};
