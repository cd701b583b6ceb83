#include "support/TestSupport.h"

#include "core/AppGlobals.h"

#include <QFile>
#include <httplib.h>
#include <stdexcept>

QString FixturePath(const QString& name) { return QStringLiteral(TICKERLY_FIXTURES_DIR "/") + name; }

QByteArray ReadFixture(const QString& name) {
    QFile f(FixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return f.readAll();
}

ScopedDataDir::ScopedDataDir() : FPrevious(AppPath()) { SetAppPath(FDir.path()); }

ScopedDataDir::~ScopedDataDir() { SetAppPath(FPrevious.isEmpty() ? QStringLiteral(".") : FPrevious); }

QString ScopedDataDir::path() const { return FDir.path() + QLatin1Char('/'); }

LoopbackServer::LoopbackServer() : FServer(std::make_unique<httplib::Server>()) {}

LoopbackServer::~LoopbackServer() {
    FServer->stop();
    if (FThread.joinable())
        FThread.join();
}

void LoopbackServer::start() {
    FPort = FServer->bind_to_any_port("127.0.0.1");
    if (FPort <= 0)
        throw std::runtime_error("cannot bind a loopback port");
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    while (!FServer->is_running())
        std::this_thread::yield();
}

QString LoopbackServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }
