// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class OrgKdeBalooSchedulerInterface;

/**
 * Follows the file indexer's state as its scheduler reports it on the
 * session bus: 1 is suspended. The state is fetched without waiting and kept
 * up to date from the indexer's signals; it is Unavailable while no indexer
 * runs or before its first answer.
 */
class BalooMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum : int {
        Unavailable = -1,
        Suspended = 1,
    };

    explicit BalooMonitor(QObject *parent = nullptr);
    ~BalooMonitor() override;

    int state() const;

Q_SIGNALS:
    void stateChanged(int state);

private:
    void fetchState();
    void setState(int state);

    std::unique_ptr<OrgKdeBalooSchedulerInterface> m_scheduler;
    int m_state = Unavailable;
};
