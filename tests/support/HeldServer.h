#pragma once
// A slow loopback host whose slowness the test decides: while held, every
// request waits in the server until the test lets the replies go. A window
// can so be hidden, shown and asked again while its fetch is out, in the
// same order on every run, without a test that waits for a time.

#include "support/TestSupport.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
}

class HeldServer {
public:
    // The reply body of a request; `serial` numbers the requests from 1 in
    // the order they arrived.
    using TReply = std::function<std::string(const httplib::Request& request, int serial)>;
    explicit HeldServer(TReply reply);
    ~HeldServer();
    HeldServer(const HeldServer&) = delete;
    HeldServer& operator=(const HeldServer&) = delete;

    // Replies wait from now on.
    void Hold();
    // Waiting replies go, and later ones are not held.
    void Release();
    int Received() const;
    bool WaitForReceived(int n, int capMs = 15000) const;
    QString baseUrl() const { return FServer.baseUrl(); }

private:
    TReply FReply;
    mutable std::mutex FMutex;
    mutable std::condition_variable FCond;
    bool FHeld = false;
    int FReceived = 0;
    LoopbackServer FServer; // last: stopped before the rest goes
};
