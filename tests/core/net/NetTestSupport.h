#pragma once
// Loopback peers for the fetch tests: silent listeners, a recording fake
// proxy, and proxy programs run as child processes.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>

// The application object of this test program (created on first use, main thread).
QCoreApplication& TestApp();
// Runs the event loop until done() holds or 10 s have passed; returns done().
bool SpinUntil(const std::function<bool()>& done);

// A loopback port on which nothing listens (bound once, then released).
int UnusedLoopbackPort();
// Two servers started on ports from UnusedLoopbackPort need different ones.
int UnusedLoopbackPortOtherThan(int taken);

// Listens but never accepts: connections complete in the kernel and then no
// byte ever arrives, which is what a stalled server looks like.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int port() const { return FPort; }

private:
    int FSocket = -1;
    int FPort = 0;
};

// A fake proxy for one connection: records the client's first SOCKS message.
// For SOCKS 5 it accepts "no authentication" when offered and then records
// the connect request too; then it closes the connection.
class SocksRecorder {
public:
    SocksRecorder();
    ~SocksRecorder();
    int port() const { return FPort; }
    // Waits for the connection to end; the greeting (or SOCKS 4 request) and,
    // for SOCKS 5, the connect request.
    QByteArray greeting();
    QByteArray connectRequest();

private:
    void serve();
    int FSocket = -1;
    int FPort = 0;
    std::thread FThread;
    QByteArray FGreeting;
    QByteArray FConnect;
};

// A child process killed at destruction.
class ChildProcess {
public:
    explicit ChildProcess(const QStringList& argv);
    ~ChildProcess();
    bool running() const { return FPid > 0; }
    // Waits until something accepts connections on the loopback port.
    bool waitForPort(int port) const;

private:
    mutable pid_t FPid = -1;
};

bool ExecutableExists(const QString& path);
