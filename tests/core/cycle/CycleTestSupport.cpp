/*
 * Provides the shared cycle-test helpers: one QCoreApplication made on first use and kept to
 * process exit, and a loopback server whose catch-all GET handler records each raw target under
 * the mutex, wakes any waiter, then answers.
 */
#include "CycleTestSupport.h"

#include <QThread>
#include <httplib.h>

void EnsureCoreApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_core_cycle";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

RecordingServer::RecordingServer(TReply reply) : FReply(std::move(reply)) {
    FServer.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(FMutex);
            FTargets.append(QString::fromStdString(req.target));
            FCond.notify_all();
        }
        // The reply is built outside the lock, so a reply that blocks, as in the gated server of
        // the cycle tests, holds up neither other requests' recording nor waitForCount.
        res.set_content(FReply ? FReply(req.target) : std::string(), "text/plain");
    });
    FServer.start();
}

QStringList RecordingServer::targets() const {
    std::lock_guard lock(FMutex);
    return FTargets;
}

int RecordingServer::count() const {
    std::lock_guard lock(FMutex);
    return int(FTargets.size());
}

bool RecordingServer::waitForCount(int n, int capMs) const {
    std::unique_lock lock(FMutex);
    return FCond.wait_for(lock, std::chrono::milliseconds(capMs), [&] { return FTargets.size() >= n; });
}
