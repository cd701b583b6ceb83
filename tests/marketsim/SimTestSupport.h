#pragma once
// Shared pieces of the simulated-market tests: a fixed clock and a server on it.

#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <httplib.h>
#include <memory>
#include <string>

// 15 December 2026, 10:30:17 on the wall clock: session minute 146, shown as 13:25:17.
inline QDateTime TestWallClock() {
    return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 17));
}

inline std::shared_ptr<const MarketModel> ModelAt(const QDateTime& wall) {
    return std::make_shared<const MarketModel>([wall] { return wall; });
}

struct SimServerFixture {
    MarketSimServer server{ModelAt(TestWallClock())};
    std::unique_ptr<httplib::Client> client;

    SimServerFixture() {
        if (server.start())
            client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }
    // The body of a GET, empty when the request fails or is not answered with 200.
    std::string get(const std::string& pathAndQuery) {
        auto res = client->Get(pathAndQuery.c_str());
        return res && res->status == 200 ? res->body : std::string();
    }
};

// The quoted text of one v_<id>="..." statement split at "~".
inline QStringList StatementFields(const QString& statement) {
    const int open = statement.indexOf(QLatin1Char('"'));
    const int close = statement.indexOf(QLatin1Char('"'), open + 1);
    return statement.mid(open + 1, close - open - 1).split(QLatin1Char('~'));
}
