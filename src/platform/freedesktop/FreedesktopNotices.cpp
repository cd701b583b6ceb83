/*
 * Shows desktop notices through the freedesktop notification server over D-Bus and maps the
 * server's notice ids back to the caller's tags. send asks for the server's capabilities once,
 * sends Notify asynchronously, and records id and tag when the reply arrives. The ActionInvoked
 * signal looks the id up and emits actionInvoked with the tag, and NotificationClosed drops the
 * entry. Signals for ids not in the map are ignored.
 */
#include "platform/freedesktop/FreedesktopNotices.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// Bounds the one blocking call, GetCapabilities, so a stalled server cannot hold the program for
// long.
constexpr int kCallTimeoutMs = 3000;
} // namespace

FreedesktopNotices::FreedesktopNotices(const QDBusConnection& bus, QObject* parent)
    : DesktopNotices(parent), FBus(bus) {
    FBus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    FBus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

// A server the bus starts on demand counts as there.
bool FreedesktopNotices::available() const {
    // interface() is only asked of a connected bus; without one there is no server to find.
    QDBusConnectionInterface* bus = FBus.isConnected() ? FBus.interface() : nullptr;
    if (!bus)
        return false;
    if (bus->isServiceRegistered(kService).value())
        return true;
    // A service the bus can start on demand is listed here even though it is not yet registered.
    const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kService);
}

QString FreedesktopNotices::unavailableReason() const {
    return QStringLiteral("桌面没有通知服务（%1），提醒只在本程序的窗口中显示").arg(kService);
}

const QStringList& FreedesktopNotices::capabilities() {
    // The first answer is cached; a failed or timed-out call caches an empty list, so later sends
    // use neither body escaping nor actions.
    if (!FCapabilities) {
        const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        const QDBusReply<QStringList> reply = FBus.call(call, QDBus::Block, kCallTimeoutMs);
        FCapabilities = reply.isValid() ? reply.value() : QStringList();
    }
    return *FCapabilities;
}

void FreedesktopNotices::send(const QString& title, const QString& text, const QList<Action>& actions,
                              const QString& tag) {
    if (!FBus.isConnected())
        return;
    const QStringList& caps = capabilities();
    // A server that reads markup in the body would take a "<" of the text as a tag.
    const QString body = caps.contains(QStringLiteral("body-markup")) ? text.toHtmlEscaped() : text;
    QStringList actionList;
    if (caps.contains(QStringLiteral("actions")))
        for (const Action& a : actions)
            actionList << a.key << a.caption;
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tickerly")}};
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Notify's arguments in order: application name, replaces-id 0 for a new notice, icon,
    // summary, body, actions, hints, and expiry -1 for the server's default.
    call << QStringLiteral("Vantelo") << uint(0) << QStringLiteral("tickerly") << title << body << actionList
         << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        // A reply of 0 is not kept, so an action arriving for it finds no tag.
        if (reply.isValid() && reply.value() != 0)
            FTags[reply.value()] = tag;
    });
}

void FreedesktopNotices::onActionInvoked(uint id, const QString& key) {
    const auto it = FTags.find(id);
    if (it != FTags.end())
        Q_EMIT actionInvoked(it->second, key);
}

void FreedesktopNotices::onClosed(uint id, uint) {
    // The entry goes whatever the close reason, so a later action for that id is ignored.
    FTags.erase(id);
}
