/*
 * Acts as a desktop notification service at the standard org.freedesktop.Notifications path. It
 * answers GetCapabilities with "actions" and "body", gives each Notify call a new id, and answers
 * any other method with UnknownMethod. invokeAction emits ActionInvoked, as if the user had picked
 * an action on a notice.
 */
#include "FakeNotificationServer.h"

#include <QDBusMessage>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

FakeNotificationServer::FakeNotificationServer() : FakeDBusService(kInterface, kPath) {}

void FakeNotificationServer::invokeAction(uint id, const QString& key) {
    emitSignal(kPath, kInterface, QStringLiteral("ActionInvoked"), {id, key});
}

void FakeNotificationServer::answer(const QDBusMessage& message, const Call& call) {
    if (call.member == QLatin1String("GetCapabilities")) {
        bus().send(message.createReply(QStringList{QStringLiteral("actions"), QStringLiteral("body")}));
    } else if (call.member == QLatin1String("Notify")) {
        // Numbered from 7, so an id of 0 taken for "none" would show.
        const uint id = FLastId == 0 ? 7 : FLastId + 1;
        // Ids go 7, 8, 9 and so on; lastId() reports the one just given.
        FLastId = id;
        bus().send(message.createReply(id));
    } else {
        bus().send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method")));
    }
}
