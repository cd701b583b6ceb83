// The simulated market's unusual-movement feed: read off its price walk,
// newest first, filtered by type, with the caller's callback.

#include "SimTestSupport.h"
#include "marketsim/MovementService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The allstock array of a reply, after checking the callback around it.
QJsonArray AllStock(const std::string& body, const char* callback) {
    // Takes the text between the first '(' and the trailing two characters and returns
    // data.allstock; if any level is missing, the result is an empty array.
    const QString text = QString::fromStdString(body);
    EXPECT_TRUE(text.startsWith(QLatin1String(callback) + QLatin1Char('('))) << body.substr(0, 80);
    const QString json = text.mid(text.indexOf(QLatin1Char('(')) + 1).chopped(2);
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    EXPECT_TRUE(doc.isObject()) << body.substr(0, 80);
    return doc.object().value(QLatin1String("data")).toObject().value(QLatin1String("allstock")).toArray();
}

TEST(MovementFeed, FillsTheDayFromThePriceWalk) {
    const auto model = ModelAt(TestWallClock());
    const MarketSnapshot snap = model->snapshot();
    // MovementsUntil replays the model's price walk up to the moment of the snapshot.
    const std::vector<marketsim::SimMovement> day = marketsim::MovementsUntil(*model, snap);
    EXPECT_GE(day.size(), 300u) << "an afternoon holds hundreds of movements";
    QSet<int> types;
    for (const marketsim::SimMovement& mv : day) {
        types.insert(mv.type);
        // No movement may lie after the snapshot's session second.
        EXPECT_LE(mv.second, snap.time().sessionSecond());
        // Type 4 must sit within half a cent of the upper limit and type 8 of the lower limit,
        // while type 16 stays below the upper limit.
        if (mv.type == 4) {
            EXPECT_NEAR(mv.price, mv.limitUp, 0.005) << mv.code.toStdString() << " sealed below its limit";
        }
        if (mv.type == 8) {
            EXPECT_NEAR(mv.price, mv.limitDown, 0.005) << mv.code.toStdString();
        }
        if (mv.type == 16) {
            EXPECT_LT(mv.price, mv.limitUp) << mv.code.toStdString();
        }
    }
    EXPECT_GE(types.size(), 14) << "most kinds show up in a day";
    // The same moment gives the same feed.
    EXPECT_EQ(marketsim::MovementsUntil(*model, snap).size(), day.size());
}

TEST(MovementFeed, ServesThePageNewestFirstOfTheAskedTypes) {
    SimServerFixture sim;
    ASSERT_TRUE(sim.client);
    const QJsonArray page =
        AllStock(sim.get("/getAllStockChanges?type=8201,8204,8193,&cb=YDData&pageindex=0&pagesize=64"
                         "&ut=x&dpt=wzchanges&_=1"),
                 "YDData");
    ASSERT_EQ(page.size(), 64);
    // Starting above any tm lets the first item pass; after that, each tm must not exceed the one
    // before it.
    int previous = 999999;
    for (const QJsonValue& item : page) {
        const int t = item[QLatin1String("t")].toInt();
        EXPECT_TRUE(t == 8201 || t == 8204 || t == 8193) << t;
        const int tm = item[QLatin1String("tm")].toInt();
        EXPECT_LE(tm, previous);
        previous = tm;
        EXPECT_FALSE(item[QLatin1String("n")].toString().isEmpty());
        // The number comes as the live feed writes it: number, price, number.
        const QStringList i = item[QLatin1String("i")].toString().split(QLatin1Char(','));
        ASSERT_EQ(i.size(), 3) << item[QLatin1String("i")].toString().toStdString();
        EXPECT_EQ(i[0], i[2]);
        bool number = false, price = false;
        i[0].toDouble(&number);
        EXPECT_TRUE(number) << i[0].toStdString();
        EXPECT_GT(i[1].toDouble(&price), 0);
        EXPECT_TRUE(price) << i[1].toStdString();
        if (t == 8193) {
            EXPECT_FALSE(i[0].contains(QLatin1Char('.'))) << "a share count is whole";
        }
    }
    // Every type with a huge page size returns the whole day's list, over 300 items.
    const QJsonArray all = AllStock(
        sim.get(
            "/getAllStockChanges?type=8201,8202,8193,4,32,64,8207,8209,8211,8213,8215,8204,8203,8194,8,16,"
            "128,8208,8210,8212,8214,8216&cb=jQuery1_2&pageindex=0&pagesize=99999"),
        "jQuery1_2");
    EXPECT_GT(all.size(), 300);
    const QJsonArray second = AllStock(
        sim.get("/getAllStockChanges?type=8201,8204,8193&cb=YDData&pageindex=1&pagesize=64"), "YDData");
    ASSERT_FALSE(second.isEmpty());
    EXPECT_LE(second[0][QLatin1String("tm")].toInt(), previous);

    // An empty type list matches nothing.
    EXPECT_TRUE(
        AllStock(sim.get("/getAllStockChanges?type=&cb=YDData&pageindex=0&pagesize=64"), "YDData").isEmpty());
    // Only a plain script name comes back.
    const std::string injected = sim.get("/getAllStockChanges?type=4&cb=alert(1)//&pagesize=1");
    // The callback "alert(1)//" comes back reduced to "alert1".
    EXPECT_EQ(injected.rfind("alert1", 0), 0u) << injected.substr(0, 40);
}

} // namespace
