#pragma once
// One QApplication for a whole GUI test program, on the offscreen platform
// unless the environment names another. Header-only, so the core test
// programs never link QtWidgets.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class OffscreenApplicationEnvironment : public ::testing::Environment {
public:
    explicit OffscreenApplicationEnvironment(std::string programName, bool quitOnLastWindowClosed = true)
        : FName(std::move(programName)), FQuitOnLastWindowClosed(quitOnLastWindowClosed) {}

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        FArgv[0] = FName.data();
        FApp = std::make_unique<QApplication>(FArgc, FArgv);
        QApplication::setQuitOnLastWindowClosed(FQuitOnLastWindowClosed);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::string FName;
    bool FQuitOnLastWindowClosed;
    int FArgc = 1;
    char* FArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> FApp;
};
