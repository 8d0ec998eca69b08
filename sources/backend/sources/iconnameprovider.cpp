// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconnameprovider.h"

#include "kivologging.h"

#include <QIcon>

// Derives an icon name from a variant of unknown type: setSource() tries an icon first, then text,
// and otherwise clears the name.
QVariant IconNameProvider::source() const
{
    return m_source;
}

void IconNameProvider::setSource(const QVariant &source)
{
    if (m_source == source) {
        return;
    }
    m_source = source;
    // Emitted before the name is worked out, so a directly connected handler still reads the old
    // name here; nameChanged follows if it differs.
    Q_EMIT sourceChanged();

    if (source.canConvert<QIcon>()) {
        setName(source.value<QIcon>().name());
    } else if (source.canConvert<QString>()) {
        setName(source.toString());
    } else {
        qCDebug(LOG_GENERAL) << "IconNameProvider cant convert a source to QIcon or QString.";
        setName(QString());
    }
}

QString IconNameProvider::name() const
{
    return m_name;
}

void IconNameProvider::setName(const QString &name)
{
    if (m_name == name) {
        return;
    }
    m_name = name;
    Q_EMIT nameChanged();
}
