/*
 * Runs the simulator as a foreground command: it parses the sim options, starts MarketSimServer,
 * blocks until SIGINT or SIGTERM, then stops the server. StopSignals hides the platform
 * difference. On Unix it blocks both signals and waits on them; elsewhere a handler sets a flag
 * that wait polls.
 */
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
    // The previous mask is saved so the destructor can restore it.
    StopSignals() {
        sigemptyset(&FSet);
        sigaddset(&FSet, SIGINT);
        sigaddset(&FSet, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &FSet, &FPrevious);
    }
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr); }
    void wait() {
        int received = 0;
        // Returns once either signal is pending; which one arrived is not used.
        sigwait(&FSet, &received);
    }

private:
    sigset_t FSet;
    sigset_t FPrevious;
};
#else
std::atomic_bool StopAsked{false};
// The handler only stores to the atomic flag.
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
        // Polls every 100 ms, so stopping can lag by up to that long.
        while (!StopAsked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
};
#endif

} // namespace

// Reads flag and value pairs; an odd count fails on the last flag. Results go to a local copy and
// reach `options` only on success, so a failure leaves it unchanged. A repeated --port keeps the
// last value, and empty args give the defaults.
bool ParseSimArgs(const QStringList& args, SimOptions& options, QString& error) {
    SimOptions parsed;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args[i];
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        const QString& value = args[i + 1];
        if (name == QLatin1String("--port")) {
            bool ok = false;
            parsed.port = value.toInt(&ok);
            if (!ok || parsed.port < 0 || parsed.port > 65535) {
                error = QStringLiteral("--port takes 0-65535, not \"%1\"").arg(value);
                return false;
            }
        } else if (name == QLatin1String("--faults")) {
            if (!marketsim::ParseFaults(value, parsed.faults, error))
                return false;
        } else {
            error = QStringLiteral("sim takes only --port N and --faults LIST, not \"%1\"").arg(name);
            return false;
        }
    }
    options = parsed;
    return true;
}

int RunMarketSim(const SimOptions& options) {
    // Created before the server, so its threads inherit the blocked mask; the server is destroyed
    // first and the mask is restored after it.
    StopSignals stopSignals;
    MarketSimServer server;
    // Set before the server listens, so that even the first request meets them.
    server.faults().set(options.faults);
    if (!server.start(options.port)) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("Simulated market on %s\n", server.baseUrl().toUtf8().constData());
    // Flushed so a process reading the pipe sees the base URL at once, not at exit.
    std::fflush(stdout);
    stopSignals.wait();
    server.stop();
    return 0;
}
