/*
 * Turns D-Bus argument values into plain Qt values and records every call made to a served object.
 * handleMessage stores each call under FLock and then hands it to the subclass's answer. start
 * opens a named connection to the private bus, registers this virtual object for the path and its
 * subpaths, and moves the object to its own thread before taking the well-known name. stop undoes
 * these steps.
 */
#include "support/dbus/FakeDBusService.h"

#include "support/dbus/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>

namespace {
QVariant PlainElement(const QDBusArgument& arg);

QVariant PlainValue(const QVariant& v) {
    // Variants are unwrapped repeatedly, so a variant inside a variant ends as its innermost
    // value.
    if (v.userType() == qMetaTypeId<QDBusVariant>())
        return PlainValue(v.value<QDBusVariant>().variant());
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return PlainElement(v.value<QDBusArgument>());
    if (v.userType() == qMetaTypeId<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    // Only the map's values are converted; the keys are already strings.
    if (v.userType() == QMetaType::QVariantMap) {
        QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = PlainValue(it.value());
        return map;
    }
    return v;
}

// A QDBusArgument is read once: what it holds is taken out here for good.
QVariant PlainElement(const QDBusArgument& arg) {
    switch (arg.currentType()) {
    case QDBusArgument::ArrayType: {
        QVariantList list;
        arg.beginArray();
        while (!arg.atEnd())
            list << PlainElement(arg);
        arg.endArray();
        return list;
    }
    case QDBusArgument::StructureType: {
        QVariantList fields;
        arg.beginStructure();
        while (!arg.atEnd())
            fields << PlainElement(arg);
        arg.endStructure();
        return fields;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        arg.beginMap();
        while (!arg.atEnd()) {
            arg.beginMapEntry();
            // The key is read before the value because the argument is consumed in order.
            const QString key = PlainElement(arg).toString();
            map.insert(key, PlainElement(arg));
            arg.endMapEntry();
        }
        arg.endMap();
        return map;
    }
    default:
        // Basic values fall through to PlainValue, which also handles object paths and variants
        // found here.
        return PlainValue(arg.asVariant());
    }
}
} // namespace

FakeDBusService::FakeDBusService(QString service, QString path)
    : FService(std::move(service)), FPath(std::move(path)),
      FConnectionName(QStringLiteral("fake ") + FService) {}

FakeDBusService::~FakeDBusService() {
    stop();
}

bool FakeDBusService::start() {
    // Without the private bus environment, nothing is started and stop stays a no-op.
    if (!PrivateSessionBus::Instance())
        return false;
    FBus = QDBusConnection::connectToBus(PrivateSessionBus::Instance()->address(), FConnectionName);
    if (!FBus.isConnected())
        return false;
    // Registered before the move, so what the connection hangs on the object moves with it.
    const bool served = FBus.registerVirtualObject(FPath, this, QDBusConnection::SubPath);
    // The thread runs before the object moves, so incoming calls are handled on it at once.
    FThread.start();
    moveToThread(&FThread);
    // FStarted is set even if registration failed, so stop still tears down the connection and the
    // thread.
    FStarted = true;
    return served && FBus.registerService(FService);
}

void FakeDBusService::stop() {
    if (!FStarted)
        return;
    FStarted = false;
    FBus.unregisterService(FService);
    FBus.unregisterObject(FPath, QDBusConnection::UnregisterTree);
    // The thread is stopped before the connection is dropped, so no handler is running when the
    // bus goes.
    FThread.quit();
    FThread.wait();
    QDBusConnection::disconnectFromBus(FConnectionName);
}

std::vector<FakeDBusService::Call> FakeDBusService::calls() const {
    QMutexLocker lock(&FLock);
    // A copy is returned, so callers can iterate without holding the lock.
    return FCalls;
}

std::vector<FakeDBusService::Call> FakeDBusService::callsOf(const QString& member) const {
    std::vector<Call> found;
    for (const Call& call : calls())
        if (call.member == member)
            found.push_back(call);
    return found;
}

void FakeDBusService::emitSignal(const QString& path, const QString& interface, const QString& name,
                                 const QVariantList& args) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(args);
    FBus.send(signal);
}

QString FakeDBusService::PathPart(const QString& uniqueName) {
    // A name such as ":1.42" becomes "1_42".
    return uniqueName.mid(1).replace(u'.', u'_');
}

bool FakeDBusService::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    Call call{message.path(), message.interface(), message.member(), {}};
    for (const QVariant& arg : message.arguments())
        call.arguments << PlainValue(arg);
    {
        QMutexLocker lock(&FLock);
        FCalls.push_back(call);
    }
    answer(message, call);
    // Returning true marks the message as handled, and answer is expected to send any reply.
    return true;
}
