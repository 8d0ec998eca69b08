// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * Asks the login manager on the system bus ("org.freedesktop.login1",
 * CanSuspend) whether this session may suspend. Non-zero only for the answer
 * "yes"; no answer, an error or "challenge" (a password would be needed)
 * count as not allowed. Waits at most two seconds.
 */
int dbus_Logind_CanSuspend();
