// SPDX-License-Identifier: GPL-3.0-or-later
#include "kivoinit.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>

namespace {
// Sets up process-wide Qt settings and remembers the program's description for later callers. Only
// the pointer is kept, so the string must outlive its last use; a null description becomes an
// empty string.
const char *s_description = "";
}

void kivoInit(const char *version, const char *description)
{
    s_description = description ? description : "";
    QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kivo.org"));

    // Debug lines name their source; the environment's own pattern wins.
    if (!std::getenv("QT_MESSAGE_PATTERN")) {
        qSetMessagePattern(QStringLiteral(
            "%{if-category}%{category}: %{endif}%{if-debug}%{file}:%{line} %{function}: %{endif}%{message}"));
    }
}

const char *kivoDescription()
{
    return s_description;
}
