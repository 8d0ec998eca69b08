// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivosession.h"

#include <QByteArray>

// Builds the suffix from the environment anew on each call: the profile "work" gives ".work",
// while "../x" gives an empty suffix.
std::string kivoSessionConfigSuffix(int kind)
{
    if (kind != KivoSessionConfigTheme) {
        return std::string();
    }
    const QByteArray profile = qgetenv("KIVO_SESSION_PROFILE");
    if (profile.isEmpty() || profile.contains('/') || profile.startsWith('.')) {
        return std::string();
    }
    return "." + profile.toStdString();
}
