#pragma once
// A private Xvfb server for the tests of this program, and one
// QGuiApplication on Qt's xcb platform connected to it. ctest asks for the
// offscreen platform; this program switches itself to xcb before the
// application object exists.

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <sys/types.h>

class XvfbDisplay : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Null when Xvfb could not be started; the tests then skip.
    static XvfbDisplay* Instance() { return FInstance; }
    QString name() const { return QStringLiteral(":%1").arg(FNumber); }
    // Runs a helper program (xdotool, ...) against this display; false when
    // it fails or takes longer than a few seconds.
    bool run(const QString& program, const QStringList& arguments) const;

private:
    bool startServer();
    void stopServer();

    static inline XvfbDisplay* FInstance = nullptr;
    pid_t FPid = 0;
    int FNumber = -1;
    int FArgc = 1;
    char FName[20] = "test_platform_x11";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QGuiApplication> FApp;
};

// Skips the current test when there is no display to test on.
#define REQUIRE_XVFB()                                                                                       \
    do {                                                                                                     \
        if (!XvfbDisplay::Instance())                                                                        \
            GTEST_SKIP() << "Xvfb is not available";                                                         \
    } while (false)
