#pragma once
// Shared pieces of the quote-cycle tests: an application object for the
// main-thread hand-overs and a loopback server that records every request.

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

// Hand-overs need a QCoreApplication on the test's thread.
void EnsureCoreApp();

// A loopback server that answers every GET with reply(target) and records the
// raw target (path and query, as sent) of each request.
class RecordingServer {
public:
    using TReply = std::function<std::string(const std::string& target)>;
    explicit RecordingServer(TReply reply = {});
    QStringList targets() const;
    int count() const;
    bool waitForCount(int n, int capMs = 15000) const;
    QString baseUrl() const { return FServer.baseUrl(); }

private:
    TReply FReply;
    mutable std::mutex FMutex;
    mutable std::condition_variable FCond;
    QStringList FTargets;
    LoopbackServer FServer;
};
