#pragma once
// Helpers shared by the test programs.

#include "core/settings/Settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

QString FixturePath(const QString& name);
QByteArray ReadFixture(const QString& name);

// One run of the built tickerly program. exitCode is -1 when it crashed or
// did not end within the time given (it is killed then).
struct TickerlyRun {
    int exitCode = -1;
    QByteArray out, err;
};
TickerlyRun RunTickerlyCommand(const QStringList& args, int timeoutMs = 60000);

// Runs the event loop until pred() holds, checking every pollMs; false when
// the safety cap passed first.
bool ProcessEventsUntil(const std::function<bool()>& pred, int capMs = 15000, int pollMs = 1);

// A text file's lines, without the empty one after the last line break.
QStringList FileLines(const QString& path);

// True when `wanted` appear in `lines` in this order (others may come between).
bool InOrder(const QStringList& lines, const QStringList& wanted);

// A fresh data folder that becomes AppPath for the test's lifetime.
class ScopedDataDir {
public:
    ScopedDataDir();
    ~ScopedDataDir();
    QString path() const; // with trailing '/'
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir FDir;
    QString FPrevious;
};

// A cpp-httplib server on a free loopback port, served from its own thread.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    httplib::Server& server() { return *FServer; }
    // Binds and starts serving; routes must be set before.
    void start();
    int port() const { return FPort; }
    QString baseUrl() const; // http://127.0.0.1:PORT

private:
    std::unique_ptr<httplib::Server> FServer;
    std::thread FThread;
    int FPort = 0;
};

// Restores the program-wide settings when it goes out of scope.
class ScopedSettings {
public:
    ScopedSettings() : FSaved(*Settings()) {}
    ~ScopedSettings() { SetSettings(FSaved); }
    template <class F> void Change(F change) {
        TSettings s = *Settings();
        change(s);
        SetSettings(s);
    }

private:
    TSettings FSaved;
};
