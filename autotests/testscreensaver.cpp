// SPDX-License-Identifier: GPL-3.0-or-later
#include "testscreensaver.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// Plays the screen saver service on the session bus, with its slots run by a separate thread while
// the test steers it from its own. start() exports a new adaptor and claims the name, and stop()
// undoes both. The lock state and lock count are atomics because both threads touch them.
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/ScreenSaver");

QDBusConnection serviceBus()
{
    // A named connection is separate from the one sessionBus() gives; asking again with this name
    // returns the same connection, so stop() undoes what start() registered.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screensaver-service"));
}

} // namespace

// The exported object; it lives on the service thread and asks its owner.
class TestScreenSaverAdaptor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit TestScreenSaverAdaptor(TestScreenSaver *owner)
        : m_owner(owner)
    { }

public Q_SLOTS:
    bool GetActive() const { return m_owner->active(); }
    void Lock() { ++m_owner->m_locks; }

private:
    TestScreenSaver *m_owner;
};

TestScreenSaver::TestScreenSaver()
{
    m_thread.start();
}

TestScreenSaver::~TestScreenSaver()
{
    stop();
    m_thread.quit();
    // A hold must be released before this point: a thread blocked in acquire() never gets to the
    // quit, and wait() would not return.
    m_thread.wait();
}

bool TestScreenSaver::start(bool active)
{
    // Set before registration, so that the first GetActive call already sees the new state.
    m_active = active;
    m_object = std::make_unique<TestScreenSaverAdaptor>(this);
    m_object->moveToThread(&m_thread);
    QDBusConnection bus = serviceBus();
    return bus.isConnected() && bus.registerObject(Path, m_object.get(), QDBusConnection::ExportAllSlots)
        && bus.registerService(Service);
}

void TestScreenSaver::stop()
{
    if (!m_object) {
        return;
    }
    QDBusConnection bus = serviceBus();
    bus.unregisterService(Service);
    bus.unregisterObject(Path);
    m_object.reset();
}

void TestScreenSaver::hold()
{
    // The object lives on the other thread, so the call is queued there and blocks that thread,
    // not the caller. The semaphore starts at 0; a release() without a hold would let the next
    // hold pass at once.
    QMetaObject::invokeMethod(m_object.get(), [this] { m_held.acquire(); });
}

void TestScreenSaver::release()
{
    m_held.release();
}

bool TestScreenSaver::sendActiveChanged(bool active)
{
    m_active = active;
    QDBusMessage signal = QDBusMessage::createSignal(Path, Service, QStringLiteral("ActiveChanged"));
    signal << active;
    return serviceBus().send(signal);
}

bool TestScreenSaver::active() const
{
    return m_active;
}

int TestScreenSaver::locks() const
{
    return m_locks;
}

#include "testscreensaver.moc"
