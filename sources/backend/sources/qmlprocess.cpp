// SPDX-License-Identifier: GPL-3.0-or-later
#include "qmlprocess.h"

#include "programlauncher.h"
#include "utils.h"

// Keeps a program name set from QML and hands it, with the arguments, to Utils to start or to
// ProgramLauncher to ask; with an empty name both answers are false.
QString QmlProcess::name() const
{
    return m_name;
}

void QmlProcess::setName(const QString &name)
{
    if (m_name == name) {
        return;
    }
    m_name = name;
    Q_EMIT nameChanged();
}

bool QmlProcess::start(const QStringList &arguments)
{
    return !m_name.isEmpty() && Utils::startDetached(m_name, arguments);
}

bool QmlProcess::start()
{
    return start({});
}

bool QmlProcess::canStart(const QStringList &arguments) const
{
    return !m_name.isEmpty() && ProgramLauncher::canStart(m_name, arguments);
}
