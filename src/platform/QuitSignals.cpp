/*
 * On Unix, turns SIGTERM, SIGINT and SIGHUP into one call on the owning thread: the handler writes
 * a byte to a process-wide pipe, a socket notifier on its read end calls Drain, and Drain empties
 * the pipe and runs the callback once, then restores the default handlers. Elsewhere the class
 * does nothing.
 */
#include "platform/QuitSignals.h"

#ifdef Q_OS_UNIX

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only do async-signal-safe work: it writes one byte to a
// pipe whose other end the event loop watches.
int signalPipe[2] = {-1, -1};

extern "C" void OnQuitSignal(int) {
    // errno is saved and restored so the interrupted code sees its own value after the write.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool OpenSignalPipe() {
    if (signalPipe[0] >= 0)
        return true;
    // Non-blocking, so a full pipe cannot stall the handler and Drain's read loop ends once the
    // pipe is empty.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    signalPipe[0] = signalPipe[1] = -1;
    return false;
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of making them fail.
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), FOnQuit(std::move(onQuit)) {
    if (!OpenSignalPipe())
        return;
    FNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &QuitSignals::Drain);
    SetHandlers(OnQuitSignal);
}

QuitSignals::~QuitSignals() {
    // Handlers were installed only when the notifier was created, so only then are the defaults
    // put back.
    if (FNotifier)
        SetHandlers(SIG_DFL);
}

void QuitSignals::Drain() {
    char bytes[16];
    bool arrived = false;
    while (read(signalPipe[0], bytes, sizeof bytes) > 0)
        arrived = true;
    if (!arrived || FHandled)
        return;
    FHandled = true;
    SetHandlers(SIG_DFL);
    FOnQuit();
}

#else

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), FOnQuit(std::move(onQuit)) {}

QuitSignals::~QuitSignals() = default;

void QuitSignals::Drain() {}

#endif
