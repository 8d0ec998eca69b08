// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard.h"

#include "kivologging.h"

#include <QClipboard>
#include <QGuiApplication>

// Reads and writes the text of the regular clipboard, not the mouse selection. Without a clipboard
// object, reading gives an empty string and writing does nothing, each with a debug message.
QString Clipboard::text() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qCDebug(LOG_GENERAL) << "Clipboard: cant get text, pointer was nullptr.";
        return QString();
    }
    return clipboard->text(QClipboard::Clipboard);
}

void Clipboard::setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qCDebug(LOG_GENERAL) << "Clipboard: cant set text, pointer was nullptr.";
        return;
    }
    clipboard->setText(text, QClipboard::Clipboard);
}
