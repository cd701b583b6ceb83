#include "NetTestSupport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Bounds each wait for a peer: the poll in WaitReadable, SpinUntil, and waitForPort.
constexpr int kPeerWaitMs = 10000;

// The zeroed address leaves sin_port at 0, so the kernel assigns a free port, and getsockname
// reads it back into port. It throws if the socket cannot be created or bound.
int BoundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Returns true once poll reports the descriptor ready within ms. A timeout or a poll error gives
// false.
bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// Reads until complete(data) or the peer goes quiet for long.
QByteArray ReadMessage(int fd, const std::function<bool(const QByteArray&)>& complete) {
    QByteArray data;
    char buf[512];
    // The loop ends on a complete message, on 10 s of silence, or on EOF or a recv error (n <= 0).
    // Whatever was read so far is returned, possibly incomplete.
    while (!complete(data) && WaitReadable(fd, kPeerWaitMs)) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        data.append(buf, n);
    }
    return data;
}

// A SOCKS 5 greeting is version, method count, then that many method bytes, so 05 01 00 is
// complete at 3 bytes. A SOCKS 4 request has 8 fixed bytes and then a NUL-terminated user id, so
// the NUL search starts at index 8.
bool GreetingComplete(const QByteArray& b) {
    if (b.size() >= 2 && b[0] == 5)
        return b.size() >= 2 + uchar(b[1]);
    return b.size() > 8 && b[0] == 4 && b.indexOf('\0', 8) >= 0;
}

// VER CMD RSV ATYP ADDR PORT, ATYP 1 = IPv4, 3 = name with a length byte, 4 = IPv6.
bool ConnectRequestComplete(const QByteArray& b) {
    if (b.size() < 5)
        return false;
    const int atyp = uchar(b[3]);
    // A 9-byte name gives addrLen 1+9 = 10, so the request is complete at 4+10+2 = 16 bytes. IPv4
    // is complete at 10 bytes.
    const int addrLen = atyp == 1 ? 4 : atyp == 4 ? 16 : 1 + uchar(b[4]);
    return b.size() >= 4 + addrLen + 2;
}

} // namespace

// argc and argv are static because QCoreApplication keeps referring to them for its lifetime. The
// application is allocated on the heap and never deleted, so it outlives every test.
QCoreApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_core_net";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// TestApp is called first so that processEvents has an application to work with. done() is tested
// once more after the deadline, so a condition met on the last pass still counts.
bool SpinUntil(const std::function<bool()>& done) {
    TestApp();
    QDeadlineTimer deadline(kPeerWaitMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

// The socket is closed at once, which frees the port. Tests only rely on nothing listening on it,
// not on it staying free.
int UnusedLoopbackPort() {
    int port = 0;
    ::close(BoundLoopbackSocket(port));
    return port;
}

// Consecutive calls can return the same port, so this loops until the port differs from taken.
int UnusedLoopbackPortOtherThan(int taken) {
    int port = UnusedLoopbackPort();
    while (port == taken)
        port = UnusedLoopbackPort();
    return port;
}

// With listen called and accept never called, clients complete their handshake in the kernel queue
// (backlog 16) and then receive nothing.
SilentListener::SilentListener() {
    FSocket = BoundLoopbackSocket(FPort);
    ::listen(FSocket, 16);
}

SilentListener::~SilentListener() {
    ::close(FSocket);
}

// serve starts during construction, so the port can be used as soon as the constructor returns.
SocksRecorder::SocksRecorder() {
    FSocket = BoundLoopbackSocket(FPort);
    ::listen(FSocket, 4);
    FThread = std::thread([this] { serve(); });
}

// The socket is shut down before the join and closed only after it, so serve never works on a
// closed descriptor.
SocksRecorder::~SocksRecorder() {
    ::shutdown(FSocket, SHUT_RDWR);
    if (FThread.joinable())
        FThread.join();
    ::close(FSocket);
}

// Serves at most one connection. If no client arrives within 10 s, both records stay empty.
void SocksRecorder::serve() {
    if (!WaitReadable(FSocket, kPeerWaitMs))
        return;
    const int client = ::accept(FSocket, nullptr, nullptr);
    if (client < 0)
        return;
    FGreeting = ReadMessage(client, GreetingComplete);
    // Method 0 (no authentication) is answered only when it appears among the offered methods,
    // which mid(2) scans. A SOCKS 4 request gets no reply and leaves FConnect empty.
    const bool socks5NoAuth =
        GreetingComplete(FGreeting) && FGreeting[0] == 5 && FGreeting.mid(2).contains('\0');
    // MSG_NOSIGNAL stops a client that has already closed from raising SIGPIPE in the test
    // process.
    if (socks5NoAuth && ::send(client, "\x05\x00", 2, MSG_NOSIGNAL) == 2)
        FConnect = ReadMessage(client, ConnectRequestComplete);
    ::close(client);
}

// Only serve writes the records, so joining first makes them complete before they are read. Later
// calls skip the join because the thread is no longer joinable.
QByteArray SocksRecorder::greeting() {
    if (FThread.joinable())
        FThread.join();
    return FGreeting;
}

QByteArray SocksRecorder::connectRequest() {
    greeting();
    return FConnect;
}

// The byte arrays in args must outlive raw, which points into their buffers. Both are built before
// fork, so the child only calls execv. execv does no PATH search, so argv[0] must be a path. If
// exec fails, the child exits with 127.
ChildProcess::ChildProcess(const QStringList& argv) {
    std::vector<QByteArray> args;
    for (const QString& a : argv)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> raw;
    for (QByteArray& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    FPid = ::fork();
    if (FPid == 0) {
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
}

// FPid <= 0 covers a failed fork (-1) and a child that waitForPort already reaped and marked -1,
// so neither gets killed.
ChildProcess::~ChildProcess() {
    if (FPid <= 0)
        return;
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
}

// Retries a loopback connect every 20 ms and rejects self-connections. If the child has exited, it
// is reaped, FPid becomes -1 (mutable, so this const method can record it) and the wait fails at
// once.
bool ChildProcess::waitForPort(int port) const {
    QDeadlineTimer deadline(kPeerWaitMs);
    while (!deadline.hasExpired()) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        // A loopback connect whose own ephemeral port is the target port
        // connects to itself while nothing listens yet.
        sockaddr_in self{};
        socklen_t selfLen = sizeof self;
        if (up && ::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &selfLen) == 0)
            up = ntohs(self.sin_port) != port;
        ::close(fd);
        // A child that could not take the port (another listener has it) exits.
        if (::waitpid(FPid, nullptr, WNOHANG) == FPid) {
            FPid = -1;
            return false;
        }
        if (up)
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool ExecutableExists(const QString& path) {
    return QFileInfo(path).isExecutable();
}
