// SPDX-License-Identifier: GPL-3.0-or-later
// kivo-help-indexer INSTALLED-COLLECTION USER-COPY
// Copies the installed help collection to the user's copy and builds the
// copy's full-text index, then exits. A process of its own, so that the help
// library and the SQL libraries it loads stay out of the menu's memory.

#include <QGuiApplication>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>

#include <cstdio>

int main(int argc, char **argv)
{
    // The indexer reads the pages through Qt's text documents, which need fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: kivo-help-indexer INSTALLED-COLLECTION USER-COPY\n");
        return 2;
    }
    const QString &copy = arguments.at(2);
    {
        QHelpEngineCore source(arguments.at(1));
        if (!source.copyCollectionFile(copy)) {
            std::fprintf(stderr, "Cannot copy the help collection %s to %s: %s\n", qPrintable(arguments.at(1)),
                qPrintable(copy), qPrintable(source.error()));
        }
    }
    QHelpEngineCore engine(copy);
    // Set up before the search engine exists: it answers the engine's set-up with an indexing
    // of its own, which would run beside this one.
    engine.setupData();
    QHelpSearchEngine searchEngine(&engine);
    QObject::connect(&searchEngine, &QHelpSearchEngine::indexingFinished, &app, &QCoreApplication::quit);
    searchEngine.reindexDocumentation();
    return app.exec();
}
