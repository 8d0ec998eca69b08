// SPDX-License-Identifier: GPL-3.0-or-later
// Times ParametersModel::collectParameters() on this machine's own settings
// modules and applications, as a user's Parameters tab reads them: the tree
// and the flat list, medians of 21 rounds after one warm-up.
//   build/bin/collectparametersbench

#include "parametersmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 21;

// Median milliseconds of collecting, and the number of rows with their children.
void measure(const char *label, bool treeMode)
{
    const QVariantHash arguments{{QStringLiteral("treeMode"), treeMode}};
    int rows = 0;
    const auto count = [&rows](const QList<Entry> &entries, const auto &self) -> void {
        for (const Entry &entry : entries) {
            ++rows;
            self(entry.children(), self);
        }
    };
    count(ParametersModel::collectParameters(arguments).value(QStringLiteral("entries")).value<QList<Entry>>(), count);
    QVector<double> times;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ParametersModel::collectParameters(arguments);
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-6s %4d rows  median %6.1f ms  (min %.1f, max %.1f)\n", label, rows, times.at(Rounds / 2),
        times.first(), times.last());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    measure("tree", true);
    measure("flat", false);
    return 0;
}
