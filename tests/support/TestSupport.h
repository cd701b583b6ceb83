#pragma once
// Helpers shared by the test programs.

#include "core/settings/Settings.h"

#include <QByteArray>
#include <QString>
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
