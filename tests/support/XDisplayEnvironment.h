#pragma once
// One private X display for a whole test program (see XvfbServer), and,
// when asked for, this program's own QGuiApplication on it, so tests can use
// Qt's xcb platform and read the screen's pixels. ctest asks for the
// offscreen platform; the environment switches to xcb before the application
// object exists. Header-only, so the core test support never links QtGui.

#include "support/XvfbServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class XDisplayEnvironment : public testing::Environment {
public:
    XDisplayEnvironment(std::string programName, XvfbServer::Options options, bool application)
        : FName(std::move(programName)), FOptions(std::move(options)), FApplication(application) {}

    void SetUp() override {
        if (!FServer.start(FOptions))
            return;
        if (FApplication) {
            qputenv("DISPLAY", FServer.display().toLatin1());
            qputenv("QT_QPA_PLATFORM", "xcb");
            FArgv[0] = FName.data();
            FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
        }
        FInstance = this;
    }

    void TearDown() override {
        FInstance = nullptr;
        FApp.reset();
        FServer.stop();
    }

    // Null when the display could not be set up; the tests then skip.
    static XDisplayEnvironment* Instance() { return FInstance; }
    QString display() const { return FServer.display(); }
    std::optional<QString> run(const QString& program, const QStringList& arguments) const {
        return FServer.run(program, arguments);
    }
    // The whole screen as the X server holds it (needs the application).
    QImage screenshot() const {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }

private:
    static inline XDisplayEnvironment* FInstance = nullptr;
    std::string FName;
    XvfbServer::Options FOptions;
    bool FApplication;
    XvfbServer FServer;
    int FArgc = 1;
    char* FArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> FApp;
};

// Skips the current test when there is no display to test on.
#define REQUIRE_X_DISPLAY()                                                                                  \
    do {                                                                                                     \
        if (!XDisplayEnvironment::Instance())                                                                \
            GTEST_SKIP() << "Xvfb or one of the X tools this test needs is not available";                   \
    } while (false)
