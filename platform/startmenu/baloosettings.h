// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class KConfig;

namespace StartMenu {

/**
 * The indexer's own settings ("baloofilerc"), the two that the menu reads and
 * writes, under the keys and defaults the indexer uses. Ours rather than
 * Baloo's settings class: Baloo's library brings Solid and its device
 * libraries (about 3 MB resident) into a menu that needs two keys. In a
 * namespace, since Baloo's class has the same name and the file-search runner
 * loads Baloo's library into the same process. Read on construction and by
 * load(); written by save(). A setter leaves a key that the administrator
 * locked as it is.
 */
class BalooSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool indexingEnabled READ indexingEnabled WRITE setIndexingEnabled NOTIFY indexingEnabledChanged)
    Q_PROPERTY(bool onlyBasicIndexing READ onlyBasicIndexing WRITE setOnlyBasicIndexing NOTIFY onlyBasicIndexingChanged)
public:
    explicit BalooSettings(QObject *parent = nullptr);
    ~BalooSettings() override;

    bool indexingEnabled() const;
    void setIndexingEnabled(bool enabled);
    bool onlyBasicIndexing() const;
    void setOnlyBasicIndexing(bool basic);

    /** Whether the member @p name ("indexingEnabled", "onlyBasicIndexing") is locked. */
    bool isImmutable(const QString &name) const;

    /** Reads the file again. */
    void load();
    void save();

Q_SIGNALS:
    void indexingEnabledChanged();
    void onlyBasicIndexingChanged();

private:
    struct Member;
    static const Member *member(const QString &name);
    bool value(const Member &member) const;
    void setValue(const Member &member, bool value);

    std::unique_ptr<KConfig> m_config;
};

} // namespace StartMenu
