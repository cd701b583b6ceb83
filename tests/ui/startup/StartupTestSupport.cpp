#include "StartupTestSupport.h"

#include "core/AppGlobals.h"
#include "support/OffscreenApplication.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {
[[maybe_unused]] testing::Environment* const kApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_startup"));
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
