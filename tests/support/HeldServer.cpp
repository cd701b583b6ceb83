/*
 * Serves GET requests on any path from a LoopbackServer. Each request is counted under FMutex and
 * wakes any waiters, then blocks on the same condition variable while FHeld is set. Release clears
 * the flag and wakes every blocked handler. Received and WaitForReceived let a test see that a
 * request reached the server before it lets the replies go.
 */
#include "support/HeldServer.h"

#include <chrono>
#include <httplib.h>

HeldServer::HeldServer(TReply reply) : FReply(std::move(reply)) {
    // A connection kept open would hold one of the server's few threads.
    FServer.server().set_keep_alive_max_count(1);
    FServer.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        int serial = 0;
        {
            std::unique_lock lock(FMutex);
            serial = ++FReceived;
            // This wakes WaitForReceived callers; the same variable is also used by handlers
            // waiting for Release.
            FCond.notify_all();
            FCond.wait(lock, [this] { return !FHeld; });
        }
        // The reply is built after the lock is dropped, so a slow FReply never stops other
        // requests from being counted.
        res.set_content(FReply(req, serial), "application/javascript; charset=utf-8");
    });
    FServer.start();
}

HeldServer::~HeldServer() {
    // Handlers still held would never return while the server member is stopped, so they are let
    // go first.
    Release();
}

void HeldServer::Hold() {
    std::lock_guard lock(FMutex);
    FHeld = true;
}

void HeldServer::Release() {
    std::lock_guard lock(FMutex);
    FHeld = false;
    FCond.notify_all();
}

int HeldServer::Received() const {
    std::lock_guard lock(FMutex);
    return FReceived;
}

bool HeldServer::WaitForReceived(int n, int capMs) const {
    std::unique_lock lock(FMutex);
    return FCond.wait_for(lock, std::chrono::milliseconds(capMs), [&] { return FReceived >= n; });
}
