// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/**
 * The search models, in a library of their own (libKivoStartMenuSearch.so):
 * the runner framework they use brings Plasma's libraries, which the menu
 * loads only when the user first searches. load() loads the library and
 * registers its QML types ("RunnerModel" of the backend module); QML calls
 * it, as the singleton "SearchLibrary", before it makes a search model.
 */
class SearchLibrary : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
public:
    explicit SearchLibrary(QObject *parent = nullptr);

    bool isLoaded() const;

    /** Loads the library once; whether its types are there. A failure says why on standard error. */
    Q_INVOKABLE bool load();

Q_SIGNALS:
    void loadedChanged();
};

/** Registers the search library's QML types; once per process. Called by SearchLibrary::load() or by a test. */
extern "C" void kivoStartMenuRegisterSearchTypes();
