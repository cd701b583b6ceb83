#include "marketsim/SimCommand.h"

#include "marketsim/MarketSimServer.h"

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <pthread.h>
#else
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#endif

namespace {

#ifdef Q_OS_UNIX
// The signals are blocked before the server's threads start, so they all
// inherit the mask and only sigwait below receives them.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&FSet);
        sigaddset(&FSet, SIGINT);
        sigaddset(&FSet, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &FSet, &FPrevious);
    }
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr); }
    void wait() {
        int received = 0;
        sigwait(&FSet, &received);
    }

private:
    sigset_t FSet;
    sigset_t FPrevious;
};
#else
std::atomic_bool StopAsked{false};
extern "C" void OnStopSignal(int) {
    StopAsked = true;
}

class StopSignals {
public:
    StopSignals() {
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    }
    void wait() {
        while (!StopAsked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
};
#endif

} // namespace

int RunMarketSim(int port) {
    StopSignals stopSignals;
    MarketSimServer server;
    if (!server.start(port)) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Simulated market on %s\n", server.baseUrl().toUtf8().constData());
    std::fflush(stdout);
    stopSignals.wait();
    server.stop();
    return 0;
}
