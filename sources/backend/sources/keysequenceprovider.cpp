// SPDX-License-Identifier: GPL-3.0-or-later
#include "keysequenceprovider.h"

// Turns a standard key's number into a key sequence, empty where the platform has no binding.
QKeySequence KeySequenceProvider::fromStandardKey(int standardKey) const
{
    return QKeySequence(static_cast<QKeySequence::StandardKey>(standardKey));
}
