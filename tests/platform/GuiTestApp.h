#pragma once
// One QGuiApplication for the whole test program, on the platform ctest
// chose (offscreen), created before the first test and destroyed after the
// last one.

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

class GuiTestApp : public testing::Environment {
public:
    void SetUp() override { FApp = std::make_unique<QGuiApplication>(FArgc, FArgv); }
    void TearDown() override { FApp.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "test_platform";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QGuiApplication> FApp;
};
