#pragma once
// One private D-Bus session bus for a whole test program: a dbus-daemon of
// its own that can start no services, whose address becomes
// DBUS_SESSION_BUS_ADDRESS before anything opens the session bus. The code
// under test reaches it through QDBusConnection::sessionBus(); the fake
// services a test serves connect to it on their own (FakeDBusService).
// Register it before the application's environment.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PrivateSessionBus : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Null when no bus could be started; the tests then skip.
    static PrivateSessionBus* Instance() { return FInstance; }
    QString address() const { return FAddress; }

private:
    static inline PrivateSessionBus* FInstance = nullptr;
    QTemporaryDir FDir;
    QProcess FDaemon;
    QString FAddress;
};

#define REQUIRE_SESSION_BUS()                                                                                \
    do {                                                                                                     \
        if (!PrivateSessionBus::Instance())                                                                  \
            GTEST_SKIP() << "dbus-daemon is not available";                                                  \
    } while (false)
