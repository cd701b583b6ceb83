// The simulated market's sector list, sector members and A-share ranking,
// read with the program's own parsers.

#include "SimTestSupport.h"
#include "core/boards/BoardReplies.h"
#include "core/boards/ListRecords.h"
#include "core/util/NumberRoutines.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

class BoardFeeds : public ::testing::Test, public SimServerFixture {
protected:
    TDataLst Sectors(const char* kind, const char* sr = "-1") {
        TDataLst list;
        const std::string body =
            get(std::string("/EM_Finance2014NumericApplication/JS.aspx?type=CT&cmd=C._BK") + kind +
                "&sty=FPGBKI&st=c&sr=" + sr + "&p=1&ps=5000&cb=&js=var%20BKCache=[(x)]");
        EXPECT_TRUE(ParseBKCache(QString::fromStdString(body), list)) << body.substr(0, 200);
        return list;
    }
    TDataLst Members(const QString& code) {
        TDataLst list;
        const std::string body =
            get("/api/qt/clist/get?cb=jQuery1_2&pn=1&pz=1000&po=1&np=1&fltt=2&invt=2&fid=f3&fs=b:" +
                code.toStdString() + "+f:!50&fields=F2,F13,F12,F14,F18,F3,F8&_=1%20");
        EXPECT_TRUE(ParseBKStocks(QString::fromStdString(body), false, list)) << body.substr(0, 200);
        return list;
    }
    TDataLst Ranking(const std::string& query, int* total) {
        TDataLst list;
        const std::string body =
            get("/api/qt/clist/get?cb=jQuery1_2&np=1&fltt=2&invt=2&fs=m:0+t:6,m:0+t:13,m:0+t:80,"
                "m:1+t:2,m:1+t:23&fields=f2,f3,f4,f12,f13,f14,f18&" +
                query);
        EXPECT_TRUE(ParseAList(QString::fromStdString(body), false, list, total)) << body.substr(0, 200);
        return list;
    }
};

double Percent(const QString& text) {
    QString t = text;
    return StrToFloatDef(t.remove(QLatin1Char('%')).remove(QLatin1Char(',')));
}

TEST_F(BoardFeeds, EverySectorOfEveryKindHasMembersWhoseLeadAndChangeAgree) {
    QSet<QString> codes;
    for (const char* kind : {"HY", "GN", "DY"}) {
        const TDataLst sectors = Sectors(kind);
        ASSERT_GT(sectors.Count(), 5) << kind;
        double previous = 1e9;
        for (const auto& rec : sectors) {
            const auto& bk = static_cast<const TBKRec&>(*rec);
            EXPECT_FALSE(codes.contains(bk.BKCode))
                << "a code serves two sectors: " << bk.BKCode.toStdString();
            codes.insert(bk.BKCode);
            const double change = Percent(bk.BKUpDown);
            EXPECT_LE(change, previous) << kind << " is ordered strongest first";
            previous = change;
            const TDataLst members = Members(bk.BKCode);
            ASSERT_GT(members.Count(), 0) << bk.BKCode.toStdString();
            double sum = 0, best = -1e9;
            int traded = 0;
            for (const auto& m : members) {
                const QString updown = m->Value(QStringLiteral("UpDown"));
                if (updown == QLatin1String("-"))
                    continue;
                sum += Percent(updown);
                best = std::max(best, Percent(updown));
                ++traded;
            }
            if (traded == 0)
                continue;
            EXPECT_NEAR(change, sum / traded, 0.02) << bk.BKCode.toStdString();
            EXPECT_NEAR(Percent(bk.StockUpDown), best, 0.006) << bk.BKCode.toStdString();
        }
    }
    EXPECT_FALSE(codes.contains(QStringLiteral("BK0815")));
    EXPECT_FALSE(codes.contains(QStringLiteral("BK0596")));
}

TEST_F(BoardFeeds, SectorListOrderFollowsSrAndUnknownKindsAreEmpty) {
    const TDataLst weakest = Sectors("GN", "1");
    ASSERT_GT(weakest.Count(), 1);
    EXPECT_LE(Percent(weakest.At(0)->Value(QStringLiteral("BKUpDown"))),
              Percent(weakest.At(weakest.Count() - 1)->Value(QStringLiteral("BKUpDown"))));
    EXPECT_EQ(Sectors("XX").Count(), 0);
    EXPECT_EQ(Members(QStringLiteral("BK9999")).Count(), 0);
}

TEST_F(BoardFeeds, RankingCoversEveryAShareOnceAndPagesWithoutGapsOrOverlap) {
    int total = 0;
    const TDataLst first = Ranking("pn=1&pz=50&po=1&fid=f3", &total);
    int ashares = 0;
    for (const auto& s : server.model().securities())
        ashares += s.kind == marketsim::SecKind::AShare ? 1 : 0;
    EXPECT_EQ(total, ashares);
    QSet<QString> seen;
    const int pages = (total + 499) / 500;
    for (int pn = 1; pn <= pages; ++pn) {
        int pageTotal = 0;
        const TDataLst page = Ranking("pn=" + std::to_string(pn) + "&pz=500&po=1&fid=f12", &pageTotal);
        for (const auto& rec : page)
            seen.insert(rec->id);
    }
    EXPECT_EQ(seen.size(), total);
    int beyond = 0;
    EXPECT_EQ(Ranking("pn=" + std::to_string(pages + 1) + "&pz=500&po=1&fid=f3", &beyond).Count(), 0);
    EXPECT_EQ(beyond, total);
}

TEST_F(BoardFeeds, RankingSortsByTheAskedFieldBothWaysAndAgreesWithTheQuotes) {
    struct Case {
        const char* fid;
        const char* field;
        bool text;
    } cases[] = {{"f3", "UpDown", false}, {"f2", "CurrentPrice", false}, {"f12", "StockCode", true}};
    const MarketSnapshot snap = server.model().snapshot();
    for (const Case& c : cases) {
        for (int po : {1, 0}) {
            int total = 0;
            const TDataLst page =
                Ranking(std::string("pn=3&pz=40&po=") + std::to_string(po) + "&fid=" + c.fid, &total);
            ASSERT_EQ(page.Count(), 40);
            for (int i = 1; i < page.Count(); ++i) {
                const QString a = page.At(i - 1)->Value(QLatin1String(c.field));
                const QString b = page.At(i)->Value(QLatin1String(c.field));
                if (a == QLatin1String("-") || b == QLatin1String("-"))
                    continue;
                const bool ordered = c.text ? (po ? a >= b : a <= b)
                                            : (po ? StrToFloatDef(a) >= StrToFloatDef(b)
                                                  : StrToFloatDef(a) <= StrToFloatDef(b));
                EXPECT_TRUE(ordered) << c.fid << " po=" << po << " " << a.toStdString() << " "
                                     << b.toStdString();
            }
            const TPHRec& row = static_cast<const TPHRec&>(*page.At(0));
            const auto* security = server.model().find(row.StockID);
            ASSERT_NE(security, nullptr) << row.StockID.toStdString();
            const SimQuote q = snap.quote(*security);
            if (!q.suspended) {
                EXPECT_NEAR(StrToFloatDef(row.CurrentPrice), q.price, 0.006) << row.StockID.toStdString();
            }
        }
    }
}

} // namespace
