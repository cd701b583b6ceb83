#pragma once
// Shared pieces of the start-up tests: one QApplication for the program, the
// run log's lines, and a loopback server whose replies wait until the test lets them go.

#include "support/TestSupport.h"

#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

// The lines of log.txt in the current data folder.
QStringList RunLogFileLines();

// Answers every GET with a 200 reply (empty unless SetBody gave one), but
// only once Release() was called (or a cap of a few seconds has passed, so
// the server always ends).
class HeldServer {
public:
    HeldServer();
    ~HeldServer();
    void Release();
    void SetBody(const std::string& body);
    int Requests() const;
    QString baseUrl() const { return FServer.baseUrl(); }

private:
    mutable std::mutex FMutex;
    std::condition_variable FCond;
    bool FReleased = false;
    int FRequests = 0;
    std::string FBody;
    LoopbackServer FServer;
};

// A margin-list reply of the list service naming the given ids (sh/sz + code).
std::string MarginListReply(const QStringList& ids);
