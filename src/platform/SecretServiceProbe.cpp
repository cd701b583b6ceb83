/*
 * On Unix other than macOS, asks the session bus daemon whether a known keyring service, the
 * Secret Service or a KWallet daemon, is startable on demand or already running, each bus call
 * waiting at most one second. Elsewhere it reports true.
 */
#include "platform/SecretServiceProbe.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

namespace {

constexpr int kBusTimeoutMs = 1000;

const QStringList& KeyringServiceNames() {
    static const QStringList names{QStringLiteral("org.freedesktop.secrets"),
                                   QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5"),
                                   QStringLiteral("org.kde.kwalletd")};
    return names;
}

QDBusMessage AskBus(const QDBusConnection& bus, const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, kBusTimeoutMs);
}

} // namespace

bool SecretServiceReachable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage activatable = AskBus(bus, QStringLiteral("ListActivatableNames"));
    const QStringList startable = activatable.arguments().value(0).toStringList();
    // Names are checked in order and the first hit ends the probe, so later names cost no further
    // bus calls.
    for (const QString& name : KeyringServiceNames()) {
        // A name the bus can start on demand counts as reachable without starting it.
        if (startable.contains(name))
            return true;
        // Otherwise a name that already has an owner means the daemon is running now.
        const QDBusMessage owned = AskBus(bus, QStringLiteral("NameHasOwner"), {name});
        if (owned.arguments().value(0).toBool())
            return true;
    }
    return false;
}

#else

bool SecretServiceReachable() {
    return true;
}

#endif
