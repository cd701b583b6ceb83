/*
 * Shared test helpers. They locate fixtures, pump the Qt event loop until a condition holds, read
 * and match file lines, swap AppPath for a temporary folder, serve HTTP on a loopback port from a
 * thread, and run the built program with a time limit.
 */
#include "support/TestSupport.h"

#include "core/AppGlobals.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <httplib.h>
#include <stdexcept>

QString FixturePath(const QString& name) {
    return QStringLiteral(TICKERLY_FIXTURES_DIR "/") + name;
}

QByteArray ReadFixture(const QString& name) {
    QFile f(FixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return f.readAll();
}

bool ProcessEventsUntil(const std::function<bool()>& pred, int capMs, int pollMs) {
    const auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > cap)
            return false;
        // Events are processed for at most 5 ms per pass, so the predicate is checked again soon
        // after.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(pollMs);
    }
    return true;
}

QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text ending in a line break splits into a final empty string; it is dropped so "a\nb\n"
    // gives two lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool InOrder(const QStringList& lines, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& w : wanted) {
        // The search starts after the last match. For wanted {"x","x"}, two separate "x" lines are
        // needed, not one.
        at = lines.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

// The old AppPath is captured before it is replaced, so the destructor can put it back.
ScopedDataDir::ScopedDataDir() : FPrevious(AppPath()) {
    SetAppPath(FDir.path());
}

ScopedDataDir::~ScopedDataDir() {
    // An empty previous path is restored as ".".
    SetAppPath(FPrevious.isEmpty() ? QStringLiteral(".") : FPrevious);
}

QString ScopedDataDir::path() const {
    return FDir.path() + QLatin1Char('/');
}

LoopbackServer::LoopbackServer() : FServer(std::make_unique<httplib::Server>()) {}

LoopbackServer::~LoopbackServer() {
    FServer->stop();
    if (FThread.joinable())
        FThread.join();
}

void LoopbackServer::start() {
    // bind_to_any_port returns the chosen port, or a value of zero or less on failure.
    FPort = FServer->bind_to_any_port("127.0.0.1");
    if (FPort <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    // Waiting until the server runs means no request can be sent before the listener accepts.
    while (!FServer->is_running())
        std::this_thread::yield();
}

QString LoopbackServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(FPort);
}

TickerlyRun RunTickerlyCommand(const QStringList& args, int timeoutMs) {
    QProcess process;
    process.start(QStringLiteral(TICKERLY_BINARY), args);
    TickerlyRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // A killed run returns the default TickerlyRun, whose exitCode of -1 marks the timeout.
        process.waitForFinished();
        return run;
    }
    // A crash counts as exit code -1 rather than whatever exitCode() holds.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
