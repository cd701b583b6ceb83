// A futures row through the whole path: the grid's fetch list (lower case),
// the request, the service's reply in either letter case, the decode, and the
// row's own lookup of its record.
#include "CycleTestSupport.h"

#include "core/AppGlobals.h"
#include "core/cycle/ThrdMain.h"
#include "core/grid/StockGridModel.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "marketsim/FuturesService.h"
#include "marketsim/MarketModel.h"

#include <QUrl>
#include <QUrlQuery>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// A fixed wall time for the market model, so the contract list and its prices come out the same on
// every run.
const QDateTime kWall(QDate(2026, 12, 15), QTime(10, 30, 17));

// The simulated futures service, its echoed code turned to the case asked for.
std::string FuturesAnswer(const MarketModel& model, const std::string& target, bool lowerEcho) {
    // The contract code is the request's id query item.
    const QString id =
        QUrlQuery(QUrl(QString::fromStdString(target)).query()).queryItemValue(QStringLiteral("id"));
    QByteArray reply = marketsim::FuturesReply(model, model.snapshot(), id);
    if (lowerEcho) {
        // Lower-cases the echoed code from just past the first opening bracket and quote up to the
        // next comma, leaving the rest of the reply as served.
        const qsizetype at = reply.indexOf("[\"") + 2;
        for (qsizetype i = at; i < reply.size() && reply[i] != ','; ++i)
            reply[i] = char(std::tolower(static_cast<unsigned char>(reply[i])));
    }
    return reply.toStdString();
}

TEST(FuturesCase, ARowUpdatesWhicheverCaseTheServiceEchoes) {
    EnsureCoreApp();
    AppClosing = false;
    const MarketModel model([] { return kWall; });
    const QString contract = model.futuresIds(kWall.date()).first(); // IF2612
    // The price the record must end with is field 5 of the comma-split reply for the contract as
    // served.
    const QString expectedPrice = QString::fromLatin1(
        QByteArray(marketsim::FuturesReply(model, model.snapshot(), contract)).split(',').value(5));
    ASSERT_FALSE(expectedPrice.isEmpty());
    struct Case {
        bool upperRow;
        bool lowerEcho;
    } const cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (c.upperRow ? "upper" : "lower") << ", echo "
                                        << (c.lowerEcho ? "lower" : "as served"));
        ScopedDataDir dir;
        RecordingServer server(
            [&](const std::string& target) { return FuturesAnswer(model, target, c.lowerEcho); });
        SetSimulatedBase(server.baseUrl());
        TStockList list;
        TStockGridModel grid(list);
        const QString rowId = c.upperRow ? contract.toUpper() : contract.toLower();
        ASSERT_TRUE(grid.AddSelfStock(rowId, TStockGridModel::DefaultBKName(), false));
        // The worker's fetch-list function returns this one captured string, so each cycle asks
        // for exactly this row.
        const QString ids = grid.GetStockIDsForUrl(false);

        QObject context;
        TThrdMain worker(list, &context, [ids] { return ids; });
        ASSERT_TRUE(worker.GetData([](const QString&) {}));
        ASSERT_TRUE(ProcessEventsUntil([&] { return worker.IsIdle(); }));

        // One request per case, since each case has its own recording server.
        ASSERT_EQ(server.count(), 1);
        // The list is filled from the worker thread, so it is read under its own mutex.
        std::lock_guard lock(list.mutex());
        EXPECT_EQ(list.Count(), 1) << "one record per contract";
        // The record is looked up through the row's own StockID, so the lookup must succeed
        // whichever case the row and the echo took.
        const TStockRec* rec = list.FindByStockID(grid.BK(0)->Rows().front()->StockID());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->CurrentPrice, expectedPrice);
        EXPECT_FALSE(rec->StockName.isEmpty());
    }
}

} // namespace
