#pragma once
// A notification centre as desktops serve it: org.freedesktop.Notifications,
// with actions, numbering each notice it is given.

#include "support/dbus/FakeDBusService.h"

#include <atomic>

class FakeNotificationServer : public FakeDBusService {
    Q_OBJECT
public:
    FakeNotificationServer();

    // The user chose an action of notice `id`.
    void invokeAction(uint id, const QString& key);
    // The id the server gave the last notice.
    uint lastId() const { return FLastId; }

protected:
    void answer(const QDBusMessage& message, const Call& call) override;

private:
    std::atomic<uint> FLastId{0};
};
