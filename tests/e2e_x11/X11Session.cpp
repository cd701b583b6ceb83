/*
 * Brings up a private X display as a googletest global environment. SetUp checks that the tools
 * exist, then starts Xvfb, which picks its own display number and reports it through a pipe. It
 * then starts openbox and waits until openbox owns the WM_S0 selection. Instance() becomes
 * non-null only when both steps succeed. TearDown clears the instance and stops openbox before
 * Xvfb, each with SIGTERM first and SIGKILL if needed. KeyGrabber opens its own xcb connection so
 * it can grab a key on the root window the way a separate client would.
 */
#include "X11Session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

// The process environment, handed to posix_spawn unchanged for Xvfb and filtered for the other
// children.
extern char** environ;

namespace {
// Registered during static initialisation; googletest owns the object from here and runs its SetUp
// before any test.
[[maybe_unused]] testing::Environment* const kSession = testing::AddGlobalTestEnvironment(new X11Session);

// Bounds the total wait for Xvfb's display number, across all reads together.
constexpr int kStartTimeoutMs = 10000;
// Bounds each tool started by run(); a tool still running after this is killed.
constexpr int kToolTimeoutMs = 5000;

// Xvfb chooses a free display itself and writes its number to the pipe once
// it accepts clients, so test programs running side by side never collide.
int ReadDisplayNumber(int fd) {
    // Chunks pile up until a newline arrives, because one read may return only part of the number,
    // such as "1" followed later by "7\n".
    std::string text;
    pollfd waiting{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (text.find('\n') == std::string::npos) {
        // The time left is recomputed on every pass, so several short reads together still stop at
        // the single deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // poll returns 0 on timeout and -1 on error, and an expired deadline counts the same; each
        // of these reports no display.
        if (left.count() <= 0 || poll(&waiting, 1, int(left.count())) <= 0)
            return -1;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read of 0 means every writer has closed the pipe, for example because Xvfb exited
        // before writing a full line.
        if (got <= 0)
            return -1;
        text.append(buffer, size_t(got));
    }
    // atoi stops at the newline, so "17\n" gives 17.
    return std::atoi(text.c_str());
}

// Takes args by value so that data() gives the writable char pointers argv needs. Returns 0 when
// posix_spawn fails, and callers treat 0 as failure.
pid_t Spawn(const std::string& program, std::vector<std::string> args, const std::string& display) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // Every inherited DISPLAY entry is dropped, so the child sees only the display passed in, or
    // no DISPLAY at all when that string is empty.
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    }
    if (!display.empty())
        env.push_back("DISPLAY=" + display);
    // The pointers are taken only after env is complete, so later growth of that vector cannot
    // move the strings they point to.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// If any tool is missing, SetUp leaves Instance() null and every test skips.
bool HaveTools() {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}
} // namespace

// FInstance is set last, so a non-null Instance() means Xvfb and openbox are both running.
void X11Session::SetUp() {
    if (!HaveTools() || !startXvfb())
        return;
    if (!startWindowManager()) {
        stop(FXvfb);
        return;
    }
    FInstance = this;
}

// stop returns at once for a pid of 0, so this also works after a SetUp that failed part way.
void X11Session::TearDown() {
    FInstance = nullptr;
    stop(FWindowManager);
    stop(FXvfb);
}

bool X11Session::startXvfb() {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string program = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toStdString();
    // Slot 2 is filled below with the pipe's write-end descriptor number; the string fd must stay
    // alive until posix_spawn has run.
    const char* argv[] = {program.c_str(), "-displayfd", nullptr, "-screen",  "0",
                          "1280x800x24",   "-nolisten",  "tcp",   "-noreset", nullptr};
    const std::string fd = std::to_string(fds[1]);
    argv[2] = fd.c_str();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end, which pipe() leaves inheritable, so Xvfb can write to it
    // by number.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawn(&FXvfb, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, Xvfb's exit makes the read return 0 instead of waiting out
    // the full timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        FXvfb = 0;
        return false;
    }
    FNumber = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (FNumber < 0) {
        stop(FXvfb);
        return false;
    }
    return true;
}

// The tests need a real window manager: one that maps, unmaps and places
// windows the way a desktop does. openbox owns the WM_S0 selection once it
// manages the screen.
bool X11Session::startWindowManager() {
    const std::string program = QStandardPaths::findExecutable(QStringLiteral("openbox")).toStdString();
    FWindowManager = Spawn(program, {}, display().toStdString());
    if (FWindowManager == 0)
        return false;
    // A separate connection used only to watch the selection; xcb_connect returns a connection
    // object even on failure, so the disconnect below runs in both cases.
    xcb_connection_t* c = xcb_connect(display().toLatin1().constData(), nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(c)) {
        // A length of 5 covers "WM_S0", and only_if_exists 0 creates the atom if the server does
        // not have it yet.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 5, "WM_S0"), nullptr);
        // Checks up to 100 times, 50 ms apart, which is about 5 s in total.
        for (int i = 0; atom && i < 100 && !managed; ++i) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            managed = owner && owner->owner != XCB_NONE;
            std::free(owner);
            if (!managed)
                QThread::msleep(50);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return managed;
}

// Sends SIGTERM, then polls up to 50 times 50 ms apart, about 2.5 s. After that it sends SIGKILL
// and waits without a limit. Setting pid to 0 makes a second call do nothing.
void X11Session::stop(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        QThread::msleep(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// DISPLAY is replaced rather than inherited, so tools always talk to this session.
QString X11Session::run(const QString& program, const QStringList& arguments, bool* ok) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(kToolTimeoutMs);
    if (!finished) {
        // After the kill, waits up to 1 s so the child is reaped before QProcess is destroyed.
        process.kill();
        process.waitForFinished(1000);
    }
    // Good only if the tool finished in time, exited normally and returned code 0; otherwise ok is
    // false and the text is empty.
    const bool good = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = good;
    return good ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

// Connection stays null when connecting failed; grab then refuses, and the destructor frees
// nothing but the Impl itself.
struct KeyGrabber::Impl {
    xcb_connection_t* Connection = nullptr;
    xcb_key_symbols_t* Symbols = nullptr;
    xcb_window_t Root = 0;
};

KeyGrabber::KeyGrabber(const QString& display) : FImpl(new Impl) {
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    FImpl->Connection = c;
    FImpl->Symbols = xcb_key_symbols_alloc(c);
    // Grabs go on the root window of the server's first screen.
    FImpl->Root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

KeyGrabber::~KeyGrabber() {
    if (FImpl->Connection) {
        xcb_key_symbols_free(FImpl->Symbols);
        xcb_disconnect(FImpl->Connection);
    }
    delete FImpl;
}

bool KeyGrabber::grab(unsigned keysym, unsigned short mask) {
    if (!FImpl->Connection)
        return false;
    // The keycode list is returned in a heap block that the caller frees. Only its first entry is
    // used, and 0 means the keysym has no key in this server's keymap.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(FImpl->Symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    if (code == 0)
        return false;
    // The checked request together with xcb_request_check waits for the server's verdict. An X
    // error, such as Access when another client already holds the combination, returns false.
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(FImpl->Connection, 0, FImpl->Root, mask, code,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(FImpl->Connection, cookie);
    const bool granted = error == nullptr;
    std::free(error);
    return granted;
}
