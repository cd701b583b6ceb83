/*
 * Starts a private Xvfb server before any test, points DISPLAY and QT_QPA_PLATFORM at it and
 * creates the one QGuiApplication on it, then tears both down after the last test. SetUp sets the
 * environment before the application object exists, because QGuiApplication picks its platform
 * when it is constructed. FInstance is set last, so Instance stays null and tests skip whenever
 * the server did not start. Failed starts leave FPid 0 or stop the server again, so TearDown's
 * stopServer then does nothing. run launches helper programs against the same display.
 */
#include "XvfbDisplay.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so that Xvfb inherits this process's environment.
extern char** environ;

namespace {

[[maybe_unused]] testing::Environment* const kDisplay = testing::AddGlobalTestEnvironment(new XvfbDisplay);

constexpr int kStartTimeoutMs = 10000;
constexpr int kHelperTimeoutMs = 5000;

// Xvfb picks a free display itself and writes its number to the pipe once it
// accepts connections, so parallel test programs never race for a number.
int ReadDisplayNumber(int fd) {
    std::string text;
    pollfd waiting{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // The number may arrive over several reads, so reading goes on until a newline; the time left
    // is recomputed each turn, so all polls together stay within kStartTimeoutMs.
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return -1;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // End of file means the write end closed without a number, for example because Xvfb
        // exited.
        if (got <= 0)
            return -1;
        text.append(buffer, static_cast<size_t>(got));
    }
    // atoi stops at the newline, so "42\n" gives display 42.
    return std::atoi(text.c_str());
}

} // namespace

void XvfbDisplay::SetUp() {
    if (!startServer())
        return;
    qputenv("DISPLAY", name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
    FInstance = this;
}

void XvfbDisplay::TearDown() {
    // Undoes SetUp in reverse order: the application goes before the server it is connected to is
    // stopped.
    FInstance = nullptr;
    FApp.reset();
    stopServer();
}

bool XvfbDisplay::startServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const std::string program = xvfb.toStdString();
    const std::string fd = std::to_string(pipeFds[1]);
    // -displayfd makes Xvfb choose the display number and write it to the given descriptor,
    // -nolisten tcp keeps it to local connections, and -noreset keeps it from resetting when its
    // last client leaves.
    const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-screen",  "0",
                          "1024x768x24",   "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child closes the read end and sends its output and errors to /dev/null; the write end
    // stays open there, because -displayfd names it.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawn(&FPid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed whether the spawn worked or not, so a read sees end of file
    // once Xvfb closes it or exits, instead of waiting out the timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        FPid = 0;
        return false;
    }
    FNumber = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    // With no number, the started server is stopped so it is not left running.
    if (FNumber < 0) {
        stopServer();
        return false;
    }
    return true;
}

void XvfbDisplay::stopServer() {
    if (FPid <= 0)
        return;
    kill(FPid, SIGTERM);
    // Up to 50 checks 50 ms apart, about 2.5 seconds, for Xvfb to exit on SIGTERM, then SIGKILL
    // and a blocking wait.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
            FPid = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = 0;
}

bool XvfbDisplay::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A helper still running after kHelperTimeoutMs is killed, waited for up to one more second,
    // and counts as failed.
    if (!process.waitForFinished(kHelperTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // Only a normal exit with code 0 counts as success; a crash or a non-zero code gives false.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
