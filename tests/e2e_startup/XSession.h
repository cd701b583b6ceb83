#pragma once
// A private X display for the end-to-end tests: Xvfb on a display number it
// picks itself, openbox as the window manager, and this test program's own
// QGuiApplication on it, so the tests can read the screen's pixels. ctest
// asks for the offscreen platform; the session switches to xcb before the
// application object exists.

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/types.h>

class XSession : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Null when Xvfb, openbox or xdotool is missing; the tests then skip.
    static XSession* Instance() { return FInstance; }
    QString Display() const { return QStringLiteral(":%1").arg(FNumber); }

    // Runs a helper (xdotool, xprop) on this display: its output, or nothing
    // when it failed or took longer than a few seconds.
    std::optional<QString> Run(const QString& program, const QStringList& arguments) const;
    // The whole screen as the X server holds it.
    QImage Screenshot() const;

private:
    bool StartXvfb();
    void StopXvfb();

    static inline XSession* FInstance = nullptr;
    pid_t FXvfb = 0;
    int FNumber = -1;
    int FArgc = 1;
    char FName[20] = "test_e2e_startup";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QGuiApplication> FApp;
    std::unique_ptr<QProcess> FWindowManager;
};

#define REQUIRE_XSESSION()                                                                                   \
    do {                                                                                                     \
        if (!XSession::Instance())                                                                           \
            GTEST_SKIP() << "Xvfb, openbox or xdotool is not available";                                     \
    } while (false)
