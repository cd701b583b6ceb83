#include "StartupTestSupport.h"

#include "core/AppGlobals.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {
class StartupTestApp : public testing::Environment {
public:
    void SetUp() override { FApp = std::make_unique<QApplication>(FArgc, FArgv); }
    void TearDown() override { FApp.reset(); }

private:
    int FArgc = 1;
    char FName[24] = "test_ui_startup";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] testing::Environment* const app = testing::AddGlobalTestEnvironment(new StartupTestApp);
} // namespace

QStringList RunLogFileLines() {
    return FileLines(DataFile(QStringLiteral("log.txt")));
}

HeldServer::HeldServer() {
    FServer.server().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(FMutex);
        ++FRequests;
        FCond.wait_for(lock, std::chrono::seconds(8), [this] { return FReleased; });
        res.set_content("", "text/plain");
    });
    FServer.start();
}

HeldServer::~HeldServer() {
    Release();
}

void HeldServer::Release() {
    std::lock_guard lock(FMutex);
    FReleased = true;
    FCond.notify_all();
}

int HeldServer::Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}
