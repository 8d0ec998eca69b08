// SPDX-License-Identifier: GPL-3.0-or-later
// A single-instance message as any local program of the user may send it: split
// into its arguments and evaluated as a forwarded command line.

#include "commandserver.h"
#include "fuzzsupport.h"
#include "startmenuutils.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::init();
    // One for each input: after a --quit a server looks at no later message.
    CommandServer server;
    const QString message = QString::fromUtf8(Fuzz::bytes(data, size));
    const QStringList arguments = CommandServer::splitMessage(message);
    // Splitting and joining are each other's inverse for any list.
    if (CommandServer::splitMessage(CommandServer::joinArguments(arguments)) != arguments) {
        std::abort();
    }
    server.processRemoteArguments(arguments);
    StartMenuUtils::enableDebug(false);
    return 0;
}
