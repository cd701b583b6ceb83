/*
 * Runs a private Xvfb and, if asked, openbox with POSIX process calls. Xvfb gets the write end of
 * a pipe through -displayfd and reports its display number on it. When openbox is wanted, start
 * waits until xprop sees the window manager's check property on the root window. Spawn discards
 * output and can replace DISPLAY. Stop escalates from SIGTERM to SIGKILL and zeroes the pid. run
 * executes an X tool on the display through QProcess.
 */
#include "support/XvfbServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kToolTimeoutMs = 5000;

bool Installed(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Xvfb writes the display number it chose once it accepts connections.
int ReadDisplayNumber(int fd) {
    std::string text;
    pollfd waiting{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // Reads are repeated until a line break arrives, since the number may come in pieces.
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Each poll waits only for the time left until the overall deadline; a timeout or poll
        // error gives -1.
        if (left.count() <= 0 || poll(&waiting, 1, int(left.count())) <= 0)
            return -1;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read of 0 means every write end is closed, meaning Xvfb exited without reporting.
        if (got <= 0)
            return -1;
        text.append(buffer, size_t(got));
    }
    // atoi stops at the line break, so "5\n" gives 5.
    return std::atoi(text.c_str());
}

// Starts a program with its output discarded and, when given, DISPLAY set.
// closeInChild is a descriptor of ours the child must not keep open.
pid_t Spawn(const QString& program, const std::vector<std::string>& arguments, const QString& display,
            int closeInChild = -1) {
    const std::string path = QStandardPaths::findExecutable(program).toStdString();
    // argv[0] is the resolved full path; each element points into strings that outlive
    // posix_spawn.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        // An inherited DISPLAY is dropped only when a new one is given; with an empty display the
        // child keeps the inherited one.
        if (display.isEmpty() || std::string(*e).rfind("DISPLAY=", 0) != 0)
            variables.emplace_back(*e);
    }
    if (!display.isEmpty())
        variables.push_back("DISPLAY=" + display.toStdString());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A pid of 0 means the spawn failed, and Stop treats it as nothing to stop.
    return spawned == 0 ? pid : 0;
}

void Stop(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // Fifty checks 50 ms apart give the program about 2.5 s to end on SIGTERM before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        QThread::msleep(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Zeroing the pid makes a second stop() a no-op.
    pid = 0;
}

} // namespace

bool XvfbServer::start(const Options& options) {
    QStringList needed = options.Tools;
    needed << QStringLiteral("Xvfb");
    if (options.WindowManager)
        needed << QStringLiteral("openbox") << QStringLiteral("xprop");
    for (const QString& program : needed) {
        // Any missing program, listed tool included, fails start before anything is spawned, so
        // the tests skip.
        if (!Installed(program))
            return false;
    }
    if (!startXvfb(options.Screen))
        return false;
    if (options.WindowManager && !startWindowManager()) {
        // A failed window manager also takes Xvfb down, leaving nothing running.
        stop();
        return false;
    }
    return true;
}

void XvfbServer::stop() {
    // The window manager is stopped before the X server it is connected to.
    Stop(FWindowManager);
    Stop(FXvfb);
}

bool XvfbServer::startXvfb(QSize screen) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // A 1024x768 screen becomes "1024x768x24", with 24 as the colour depth.
    const std::string size =
        QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()).toStdString();
    FXvfb =
        Spawn(QStringLiteral("Xvfb"),
              {"-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
              QString(), fds[0]);
    // The parent closes its write end so that, if Xvfb dies, the read in ReadDisplayNumber sees
    // end-of-file instead of waiting out the deadline.
    close(fds[1]);
    // A failed spawn skips reading and goes straight to the failure path.
    FNumber = FXvfb ? ReadDisplayNumber(fds[0]) : -1;
    close(fds[0]);
    if (FNumber < 0) {
        Stop(FXvfb);
        return false;
    }
    return true;
}

// The tests need a window manager that maps, places and activates windows the
// way a desktop does; openbox announces itself on the root window once it
// manages the screen.
bool XvfbServer::startWindowManager() {
    FWindowManager = Spawn(QStringLiteral("openbox"), {"--sm-disable"}, display());
    if (FWindowManager == 0)
        return false;
    // One hundred checks 50 ms apart give openbox about 5 s to announce itself.
    for (int i = 0; i < 100; ++i) {
        if (windowManagerRunning())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool XvfbServer::windowManagerRunning() const {
    // xprop prints "window id" once the property is set; a failed or timed-out xprop counts as not
    // yet.
    return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .value_or(QString())
        .contains(QStringLiteral("window id"));
}

std::optional<QString> XvfbServer::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A tool that hangs is killed, and the call reports nothing rather than partial output.
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}
