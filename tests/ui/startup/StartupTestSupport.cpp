/*
 * Registers one global test environment that builds the offscreen application, and provides a
 * reader for the run log's lines. It also runs a loopback server whose GET handler counts each
 * request and then blocks until Release sets the flag or eight seconds pass. The handler, Release,
 * SetBody and Requests share one mutex, so each reply carries whatever body SetBody last stored.
 */
#include "StartupTestSupport.h"

#include "core/AppGlobals.h"
#include "support/OffscreenApplication.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {
// gtest takes ownership of the environment; the constant exists only so the registration runs
// during static initialisation.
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
        // FReleased is never reset, so once Release has run, every later request passes this wait
        // at once.
        FCond.wait_for(lock, std::chrono::seconds(8), [this] { return FReleased; });
        res.set_content(FBody, "text/plain");
    });
    FServer.start();
}

HeldServer::~HeldServer() {
    // Releasing first means no handler is left waiting on the condition while the members are
    // destroyed.
    Release();
}

void HeldServer::Release() {
    std::lock_guard lock(FMutex);
    FReleased = true;
    FCond.notify_all();
}

void HeldServer::SetBody(const std::string& body) {
    std::lock_guard lock(FMutex);
    FBody = body;
}

int HeldServer::Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}

std::string MarginListReply(const QStringList& ids) {
    QStringList rows;
    // Each id loses its two-letter prefix, so "sh600000" gives f12 "600000" and f13 1; any id not
    // starting with sh, in either case, gets 0.
    for (const QString& id : ids)
        rows << QStringLiteral("{\"f12\":\"%1\",\"f13\":%2}")
                    .arg(id.mid(2),
                         QString::fromLatin1(id.startsWith("sh", Qt::CaseInsensitive) ? "1" : "0"));
    return QStringLiteral("cb({\"rc\":0,\"data\":{\"total\":%1,\"diff\":[%2]}});")
        .arg(ids.size())
        .arg(rows.join(','))
        .toStdString();
}
