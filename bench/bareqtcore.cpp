// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for a second start: a program linked with QtCore alone that only
// constructs its application object.
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
