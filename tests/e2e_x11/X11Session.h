#pragma once
// A private X display for the end-to-end tests: Xvfb on a free display
// number with openbox as its window manager, shared by all tests of this
// program, plus the command-line tools that look at it.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/types.h>

class X11Session : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Null when Xvfb, openbox or the tools are missing; the tests then skip.
    static X11Session* Instance() { return FInstance; }
    QString display() const { return QStringLiteral(":%1").arg(FNumber); }

    // Runs a tool against the display; its standard output, or an empty text
    // when it failed or took longer than a few seconds.
    QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr) const;

private:
    bool startXvfb();
    bool startWindowManager();
    static void stop(pid_t& pid);

    static inline X11Session* FInstance = nullptr;
    pid_t FXvfb = 0;
    pid_t FWindowManager = 0;
    int FNumber = -1;
};

#define REQUIRE_X11_SESSION()                                                                                \
    do {                                                                                                     \
        if (!X11Session::Instance())                                                                         \
            GTEST_SKIP() << "Xvfb, openbox, xdotool or xwininfo is not available";                           \
    } while (false)

// Another program on the display that holds a key the way any client can.
class KeyGrabber {
public:
    explicit KeyGrabber(const QString& display);
    ~KeyGrabber();
    KeyGrabber(const KeyGrabber&) = delete;
    KeyGrabber& operator=(const KeyGrabber&) = delete;
    // True when the server granted the grab of the keysym with the modifier mask.
    bool grab(unsigned keysym, unsigned short mask);

private:
    struct Impl;
    Impl* FImpl;
};
