#pragma once
// A service a test serves itself on the private session bus, as another
// program would: a connection of its own, a well-known name, and an object
// (with every object below it) whose calls it records and answers. It runs
// on a thread of its own, so the code under test may wait for its answers
// on the main thread.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>
#include <QVariantList>
#include <vector>

class FakeDBusService : public QDBusVirtualObject {
    Q_OBJECT
public:
    // A call as it came, its arguments in plain Qt values: structures and
    // arrays as QVariantList, dictionaries as QVariantMap, object paths as
    // strings, variants unwrapped.
    struct Call {
        QString path;
        QString interface;
        QString member;
        QVariantList arguments;
    };

    FakeDBusService(QString service, QString path);
    ~FakeDBusService() override;

    // Connects, takes the name and serves the object. False when any step failed.
    bool start();
    // Gives the name up and leaves the bus.
    void stop();

    std::vector<Call> calls() const;
    // The calls of one method, in order.
    std::vector<Call> callsOf(const QString& member) const;
    // Sends a signal from the service's connection.
    void emitSignal(const QString& path, const QString& interface, const QString& name,
                    const QVariantList& args);

protected:
    // Answers one call (on the service's thread), sending the reply itself
    // through bus(); `plain` is the call as recorded.
    virtual void answer(const QDBusMessage& message, const Call& plain) = 0;
    QDBusConnection bus() const { return FBus; }
    // The caller's unique name as the portals write it into object paths.
    static QString PathPart(const QString& uniqueName);

private:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    QString FService;
    QString FPath;
    QString FConnectionName;
    QDBusConnection FBus{QString()};
    QThread FThread;
    mutable QMutex FLock;
    std::vector<Call> FCalls;
    bool FStarted = false;
};
