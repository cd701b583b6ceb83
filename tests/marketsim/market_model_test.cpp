/*
 * Checks the simulated market model directly, without a server. The session clock maps wall time
 * onto trading minutes. Separate models fed the same wall time give identical prices. A-share
 * prices stay within their daily limits. The catalogue holds the expected securities and names.
 * Index futures roll on the third Friday and track their index. Yesterday's limit lists match
 * yesterday's closing snapshot. Most tests pick their moment through snapshotAt and WallAt instead
 * of the model's own clock.
 */
#include "SimTestSupport.h"
#include "core/grid/StockGridModel.h"
#include "marketsim/FuturesContracts.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringDecoder>
#include <cmath>

using namespace marketsim;

namespace {

// Puts session minute m at wall time 00:m:30, in the middle of the minute. According to the
// SessionClock cases, wall minutes repeat every 242, so any minute below that maps to itself. For
// example, 146 becomes 02:26:30.
QDateTime WallAt(QDate date, int sessionMinute) {
    return QDateTime(date, QTime(0, 0).addSecs(sessionMinute * 60 + 30));
}

// Throws instead of returning null, so an id missing from the catalogue fails the test rather than
// dereferencing a null pointer.
const SimSecurity& Security(const MarketModel& m, const char* id) {
    const SimSecurity* s = m.find(QLatin1String(id));
    if (!s)
        throw std::runtime_error(std::string("no security ") + id);
    return *s;
}

double Cents(double price) {
    return std::round(price * 100);
}

} // namespace

// The cases trace the mapping. Wall minute 0 is shown as 9:30, minute 120 as 11:30, and minute 121
// jumps to 13:00 over the lunch break. Minute 241 is 15:00, and 4:02 wraps back to minute 0. For
// 10:30:17, 630 minutes mod 242 gives 146, and 146 − 121 = 25 puts it at 13:25:17.
TEST(SessionClock, MapsEveryWallMinuteOntoTheTradingSession) {
    struct Case {
        QTime wall;
        int minute;
        QTime shown;
    } const cases[] = {
        {QTime(0, 0, 5), 0, QTime(9, 30, 5)},        {QTime(2, 0, 0), 120, QTime(11, 30, 0)},
        {QTime(2, 1, 0), 121, QTime(13, 0, 0)},      {QTime(4, 1, 59), 241, QTime(15, 0, 59)},
        {QTime(4, 2, 0), 0, QTime(9, 30, 0)},        {QTime(23, 59, 0), 229, QTime(14, 48, 0)},
        {QTime(10, 30, 17), 146, QTime(13, 25, 17)},
    };
    for (const Case& c : cases) {
        const SessionTime t = SessionAt(QDateTime(QDate(2026, 12, 15), c.wall));
        EXPECT_EQ(t.minute, c.minute) << c.wall.toString().toStdString();
        EXPECT_EQ(t.shown, c.shown) << c.wall.toString().toStdString();
        EXPECT_EQ(t.stamp(), QStringLiteral("20261215") + c.shown.toString(QStringLiteral("hhmmss")));
    }
}

// Two independent models with the same fixed clock must agree quote for quote, so prices come from
// the time alone and not from shared state. Adding 20 s keeps 10:30:17 within minute 146, so the
// price holds. Thirty minutes later, volume and amount must both have grown.
TEST(MarketModel, SameMinuteGivesTheSamePricesInSeparateModels) {
    const QDateTime wall = TestWallClock();
    MarketModel a([wall] { return wall; });
    MarketModel b([wall] { return wall; });
    const MarketSnapshot sa = a.snapshot(), sb = b.snapshot();
    ASSERT_EQ(a.securities().size(), b.securities().size());
    int moved = 0;
    for (size_t i = 0; i < a.securities().size(); ++i) {
        const SimQuote qa = sa.quote(a.securities()[i]), qb = sb.quote(b.securities()[i]);
        EXPECT_EQ(qa.price, qb.price) << a.securities()[i].id.toStdString();
        EXPECT_EQ(qa.volume, qb.volume);
        EXPECT_EQ(qa.prevClose, qb.prevClose);
        moved += qa.price != qa.prevClose;
    }
    EXPECT_GT(moved, static_cast<int>(a.securities().size()) / 2) << "the market should be moving";
    // Within the minute the price holds; the next minute it may move, and volume grows.
    const SimSecurity& s = Security(a, "sh600519");
    const SimQuote now = sa.quote(s);
    const SimQuote sameMinute = a.snapshotAt(wall.addSecs(20)).quote(s);
    const SimQuote later = a.snapshotAt(wall.addSecs(60 * 30)).quote(s);
    EXPECT_EQ(now.price, sameMinute.price);
    EXPECT_GT(later.volume, now.volume);
    EXPECT_GT(later.amount, now.amount);
}

// The last session minute of the previous day gives the close, which must equal today's minute-0
// previous close to the cent.
TEST(MarketModel, YesterdaysCloseIsTodaysPreviousClose) {
    MarketModel m;
    const QDate today(2026, 12, 15);
    const MarketSnapshot yesterdayClose = m.snapshotAt(WallAt(today.addDays(-1), kSessionMinutes - 1));
    const MarketSnapshot todayOpen = m.snapshotAt(WallAt(today, 0));
    for (const SimSecurity& s : m.securities())
        EXPECT_EQ(Cents(yesterdayClose.quote(s).price), Cents(todayOpen.quote(s).prevClose))
            << s.id.toStdString();
}

// The rates are checked first: 10% for main boards, 20% for 300/688 codes, and 5% for sz000010.
// Every minute of three days is then checked. limitUp must be prevClose × (1 + rate) rounded half
// up to cents. For example, 10.00 at 10% gives 1100. Suspended securities skip the high/low
// checks.
TEST(MarketModel, PricesStayWithinTheDailyLimitsAllSession) {
    MarketModel m;
    struct Case {
        const char* id;
        double rate;
    } const cases[] = {
        {"sh600000", 0.10}, {"sz000001", 0.10}, {"sz300750", 0.20}, {"sh688981", 0.20}, {"sz000010", 0.05}};
    for (const Case& c : cases)
        EXPECT_EQ(Security(m, c.id).limitRate, c.rate) << c.id;

    for (const QDate day : {QDate(2026, 12, 14), QDate(2026, 12, 15), QDate(2027, 3, 1)}) {
        for (int minute = 0; minute < kSessionMinutes; ++minute) {
            const MarketSnapshot snap = m.snapshotAt(WallAt(day, minute));
            for (const SimSecurity& s : m.securities()) {
                if (s.kind != SecKind::AShare)
                    continue;
                const SimQuote q = snap.quote(s);
                ASSERT_EQ(Cents(q.limitUp), std::floor(q.prevClose * (1 + s.limitRate) * 100 + 0.5 + 1e-6));
                if (q.suspended)
                    continue;
                ASSERT_LE(Cents(q.high), Cents(q.limitUp)) << s.id.toStdString() << " minute " << minute;
                ASSERT_GE(Cents(q.low), Cents(q.limitDown)) << s.id.toStdString() << " minute " << minute;
                ASSERT_LE(q.low, q.price);
                ASSERT_GE(q.high, q.price);
            }
        }
    }
}

// Each listed name must also survive a round trip through its GBK bytes. The lookup accepts
// "HK09988" in that form. Outside indices must fall into exactly four groups.
TEST(MarketModel, HoldsTheCataloguedSecurities) {
    MarketModel m;
    EXPECT_GE(m.ids(SecKind::AShare).size(), 300);
    EXPECT_EQ(m.ids(SecKind::OutsideIndex).size(), 54);
    struct Case {
        const char* id;
        const char* name;
    } const cases[] = {
        {"sh600519", "贵州茅台"},
        {"sz000002", "万  科Ａ"},
        {"sh000001", "上证指数"},
        {"sz399001", "深证成指"},
        {"sz399006", "创业板指"},
        {"sh000300", "沪深300"},
        {"hk00700", "腾讯控股"},
        {"HK09988", "阿里巴巴-W"},
        {"i:100.HSI", "恒生指数"},
        {"i:124.HSCCI", "红筹指数"},
        {"i:107.VIXY", "恐慌指数期货短期合约ETF"},
    };
    for (const Case& c : cases) {
        const SimSecurity& s = Security(m, c.id);
        EXPECT_EQ(s.name, QString::fromUtf8(c.name));
        EXPECT_EQ(QStringDecoder("GBK").decode(s.nameGbk), s.name);
    }
    QSet<QString> groups;
    for (const SimSecurity& s : m.securities())
        if (s.kind == SecKind::OutsideIndex)
            groups.insert(s.group);
    EXPECT_EQ(groups, (QSet<QString>{"21", "23", "6", "3"}));
}

// The whole A-share universe: every board within its code block, every
// built-in watch-list security known, names unique and searchable.
TEST(MarketModel, CoversTheAShareUniverse) {
    // Every A-share code must fall into one of the four code blocks, and a code beginning with 6
    // takes the "sh" prefix while the rest take "sz". Names and ids must be unique. Each entry of
    // the built-in watch list, split at ';' with its id before the first ',', must be found. A
    // second model is sampled every 97th security to show that the universe is rebuilt
    // identically.
    MarketModel m;
    struct Board {
        const char* first;
        const char* last;
        int atLeast;
    } const boards[] = {{"600000", "605999", 1200},
                        {"688000", "688999", 400},
                        {"000001", "003999", 1200},
                        {"300000", "301999", 1100}};
    int counts[std::size(boards)] = {};
    QSet<QString> names, ids;
    for (const SimSecurity& s : m.securities()) {
        if (s.kind != SecKind::AShare)
            continue;
        int board = -1;
        for (size_t i = 0; i < std::size(boards); ++i)
            if (s.code >= QLatin1String(boards[i].first) && s.code <= QLatin1String(boards[i].last))
                board = static_cast<int>(i);
        ASSERT_GE(board, 0) << s.id.toStdString();
        ++counts[board];
        EXPECT_EQ(s.id.left(2),
                  s.code.startsWith(QLatin1Char('6')) ? QStringLiteral("sh") : QStringLiteral("sz"));
        EXPECT_FALSE(names.contains(s.name)) << s.name.toStdString();
        EXPECT_FALSE(ids.contains(s.id)) << s.id.toStdString();
        names.insert(s.name);
        ids.insert(s.id);
        EXPECT_GT(s.basePrice, 0) << s.id.toStdString();
        EXPECT_FALSE(s.industry.isEmpty()) << s.id.toStdString();
        EXPECT_EQ(QStringDecoder("GBK").decode(s.nameGbk), s.name);
    }
    for (size_t i = 0; i < std::size(boards); ++i)
        EXPECT_GE(counts[i], boards[i].atLeast) << boards[i].first;
    EXPECT_GE(ids.size(), 4500);
    EXPECT_LE(ids.size(), 5600);
    for (const QString& entry : TStockGridModel::BuiltInStocks().split(QLatin1Char(';')))
        EXPECT_NE(m.find(entry.section(QLatin1Char(','), 0, 0)), nullptr) << entry.toStdString();
    // Another model, another process: the same universe at the same prices.
    MarketModel other;
    ASSERT_EQ(other.securities().size(), m.securities().size());
    for (size_t i = 0; i < m.securities().size(); i += 97) {
        EXPECT_EQ(other.securities()[i].id, m.securities()[i].id);
        EXPECT_EQ(other.securities()[i].name, m.securities()[i].name);
        EXPECT_EQ(other.securities()[i].basePrice, m.securities()[i].basePrice);
    }
}

// The active contracts are the current month, the next month and the next quarter months. 18
// December 2026 is the third Friday and still lists IF2612, while the 19th rolls on to IF2701 and
// IF2702. The expired IF2012 and the IX code are both refused.
TEST(FuturesContracts, FollowTheThirdFridayRoll) {
    struct Case {
        QDate day;
        const char* codes;
    } const cases[] = {
        {QDate(2026, 12, 10), "IF2612,IF2701,IF2703,IF2706"},
        {QDate(2026, 12, 18), "IF2612,IF2701,IF2703,IF2706"}, // expiry day: still the current month
        {QDate(2026, 12, 19), "IF2701,IF2702,IF2703,IF2706"},
        {QDate(2026, 11, 21), "IF2612,IF2701,IF2703,IF2706"},
        {QDate(2027, 2, 1), "IF2702,IF2703,IF2706,IF2709"},
    };
    for (const Case& c : cases) {
        QStringList codes;
        for (const FuturesContract& f : ActiveContracts(c.day))
            if (f.family == QLatin1String("IF"))
                codes << f.code;
        EXPECT_EQ(codes.join(QLatin1Char(',')), QLatin1String(c.codes)) << c.day.toString().toStdString();
    }
    EXPECT_EQ(ThirdFriday(2026, 12), QDate(2026, 12, 18));
    FuturesContract found;
    EXPECT_TRUE(FindContract(QStringLiteral("IM27011"), QDate(2026, 12, 20), found));
    EXPECT_EQ(found.underlying, QLatin1String("sh000852"));
    EXPECT_FALSE(FindContract(QStringLiteral("IF2012"), QDate(2026, 12, 20), found));
    EXPECT_FALSE(FindContract(QStringLiteral("IX2612"), QDate(2026, 12, 10), found));
}

// Every family's code plus "1" must be findable, but only IF contracts are priced here. They must
// lie within 3% of sh000300, and price × 10 must be even, which means steps of 0.2.
TEST(MarketModel, FuturesFollowTheirIndexWithinAFewPercent) {
    MarketModel m([] { return TestWallClock(); });
    const MarketSnapshot snap = m.snapshot();
    const double index = snap.quote(Security(m, "sh000300")).price;
    for (const QString& code : m.futuresIds(TestWallClock().date())) {
        const SimSecurity* f = m.findFutures(code + QLatin1Char('1'), TestWallClock().date());
        ASSERT_NE(f, nullptr) << code.toStdString();
        if (!code.startsWith(QLatin1String("IF")))
            continue;
        const SimQuote q = snap.quote(*f);
        EXPECT_NEAR(q.price / index, 1.0, 0.03);
        EXPECT_EQ(std::fmod(std::round(q.price * 10), 2.0), 0.0) << "futures move in steps of 0.2";
        EXPECT_GT(q.volume, 0);
    }
}

// Yesterday's limit records must agree with yesterday's own prices.
TEST(MarketModel, FixedSectorsAgreeWithYesterdaysPrices) {
    // The lists come from today's minute-10 snapshot and are checked against yesterday's close. A
    // security limit-up yesterday must have closed at limitUp. A streak member must also be in the
    // limit-up list. A touched security must have reached limitUp as its high but closed below it.
    // The six snapshots, for today and the next five days, must each show the streak and touched
    // lists non-empty at least once.
    MarketModel m;
    const QDate today(2026, 12, 15);
    const MarketSnapshot snap = m.snapshotAt(WallAt(today, 10));
    const MarketSnapshot yesterdayClose = m.snapshotAt(WallAt(today.addDays(-1), kSessionMinutes - 1));
    const auto up = snap.limitUpYesterday();
    const auto streak = snap.limitUpStreakYesterday();
    const auto touched = snap.touchedLimitYesterday();
    EXPECT_GE(up.size(), 2u);
    for (const SimSecurity* s : up) {
        const SimQuote q = yesterdayClose.quote(*s);
        EXPECT_EQ(Cents(q.price), Cents(q.limitUp)) << s->id.toStdString();
    }
    for (const SimSecurity* s : streak)
        EXPECT_NE(std::find(up.begin(), up.end(), s), up.end()) << s->id.toStdString();
    for (const SimSecurity* s : touched) {
        const SimQuote q = yesterdayClose.quote(*s);
        EXPECT_EQ(Cents(q.high), Cents(q.limitUp)) << s->id.toStdString();
        EXPECT_LT(q.price, q.limitUp) << s->id.toStdString();
    }
    // Over a few days every list shows up at least once.
    size_t streaks = 0, touches = 0;
    for (int d = 0; d < 6; ++d) {
        const MarketSnapshot s = m.snapshotAt(WallAt(today.addDays(d), 0));
        streaks += s.limitUpStreakYesterday().size();
        touches += s.touchedLimitYesterday().size();
    }
    EXPECT_GT(streaks, 0u);
    EXPECT_GT(touches, 0u);
}
