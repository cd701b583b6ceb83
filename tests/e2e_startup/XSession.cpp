/*
 * Brings up the private X session before any test: SetUp starts Xvfb, which reports its display
 * number through a pipe, points DISPLAY and Qt at it, creates the QGuiApplication and starts
 * openbox. FInstance is set only once all of this got that far, so on any missing tool or failed
 * step the tests skip. TearDown undoes it in reverse: window manager, application, then Xvfb.
 */
#include "XSession.h"

#include <QPixmap>
#include <QScreen>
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

extern char** environ;

namespace {
// gtest calls SetUp before the first test and TearDown after the last, and owns the object.
[[maybe_unused]] testing::Environment* const kSession = testing::AddGlobalTestEnvironment(new XSession);

constexpr int kStartCapMs = 10000;
constexpr int kHelperCapMs = 5000;

bool Installed(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// Xvfb writes the display number it chose once it accepts connections.
int ReadDisplayNumber(int fd) {
    std::string text;
    pollfd waiting{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartCapMs);
    // Reads until a newline, since one read may bring part of the number; every wait is bounded by
    // what is left of one 10-second deadline, and a timeout, error or end of file gives -1.
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&waiting, 1, int(left.count())) <= 0)
            return -1;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return -1;
        text.append(buffer, size_t(got));
    }
    return std::stoi(text);
}
} // namespace

void XSession::SetUp() {
    if (!Installed("Xvfb") || !Installed("openbox") || !Installed("xdotool") || !StartXvfb())
        return;
    qputenv("DISPLAY", Display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
    FWindowManager = std::make_unique<QProcess>();
    FWindowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FWindowManager->setStandardOutputFile(QProcess::nullDevice());
    FWindowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!FWindowManager->waitForStarted(kStartCapMs))
        return;
    // openbox has taken over once it owns the window manager selection.
    for (int i = 0; i < 100 && !Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                                    .value_or(QString())
                                    .contains(QStringLiteral("window id"));
         ++i)
        QThread::msleep(50);
    FInstance = this;
}

void XSession::TearDown() {
    FInstance = nullptr;
    if (FWindowManager) {
        // SIGTERM first, a kill after three seconds.
        FWindowManager->terminate();
        if (!FWindowManager->waitForFinished(3000))
            FWindowManager->kill();
        FWindowManager->waitForFinished(1000);
        FWindowManager.reset();
    }
    FApp.reset();
    StopXvfb();
}

bool XSession::StartXvfb() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const std::string program = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toStdString();
    // Xvfb inherits the pipe's write end and is told its number through -displayfd; its copy of
    // the read end is closed.
    const std::string fd = std::to_string(pipeFds[1]);
    const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-screen",  "0",
                          "1024x768x24",   "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawn(&FXvfb, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end at once lets read see end of file if Xvfb dies, instead of
    // waiting out the deadline.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        FXvfb = 0;
        return false;
    }
    FNumber = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (FNumber < 0) {
        StopXvfb();
        return false;
    }
    return true;
}

void XSession::StopXvfb() {
    if (FXvfb <= 0)
        return;
    kill(FXvfb, SIGTERM);
    // 50 checks at 50 ms give Xvfb about 2.5 seconds to exit on SIGTERM before SIGKILL; waitpid
    // reaps it either way.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(FXvfb, nullptr, WNOHANG) == FXvfb) {
            FXvfb = 0;
            return;
        }
        QThread::msleep(50);
    }
    kill(FXvfb, SIGKILL);
    waitpid(FXvfb, nullptr, 0);
    FXvfb = 0;
}

std::optional<QString> XSession::Run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A helper still running after five seconds is killed and reaped; a crash or nonzero exit also
    // gives nullopt, so failure never looks like empty output.
    if (!process.waitForFinished(kHelperCapMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QImage XSession::Screenshot() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    // grabWindow(0) takes the root window, converted to RGB32 so pixel reads see one format.
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}
