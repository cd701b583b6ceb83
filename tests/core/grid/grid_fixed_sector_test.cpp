// The fixed "yesterday" sectors filled from the downloaded member list.
#include "GridTestSupport.h"

namespace {
TFixBKLst Members(const QString& bk, int count, const QString& other = QString()) {
    TFixBKLst list;
    for (int i = 0; i < count; ++i) {
        list.Add(bk, QStringLiteral("sz%1").arg(300000 + i));
        if (!other.isEmpty())
            list.Add(other, QStringLiteral("sh%1").arg(600000 + i));
    }
    return list;
}
} // namespace

TEST(FixBKList, CountsAndRemovesPerSector) {
    TFixBKLst list = Members("昨日涨停", 3, "昨日连板");
    EXPECT_EQ(list.StockCount("昨日涨停"), 3);
    list.DelBKStocks("昨日涨停");
    EXPECT_EQ(list.StockCount("昨日涨停"), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0).StockID, "sh600000");
    list.DelAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(IsFixBKName("昨日触板"));
    EXPECT_FALSE(IsFixBKName("昨日"));
    EXPECT_STREQ(FixBKDefs()[1].Code, "BK0816");
}

TEST_F(GridTest, FillShowsOneMoreThanTheMemberCount) {
    const struct {
        int limit;
        int members;
        int shown;
    } cases[] = {{20, 30, 21}, {20, 5, 5}, {3, 4, 4}, {3, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit * 100 + c.members);
        FGrid.reset();
        TSettings s;
        s.ShowFixStockCount = c.limit;
        SetSettings(s);
        Build("A*:a*");
        Grid().FillFixBK("昨日涨停", Members("昨日涨停", c.members, "昨日连板"));
        const TBK* bk = Grid().GetBk("昨日涨停");
        ASSERT_NE(bk, nullptr);
        EXPECT_EQ(bk->Count(), c.shown);
    }
}

TEST_F(GridTest, FillReplacesTheRowsAndSelectsTheLastAdded) {
    QStringList added;
    QList<TGridChange> changes;
    Grid().Hooks().StockAdded = [&](const QString& id) { added << id; };
    Build("A*:a*|昨日涨停:old");
    Grid().Hooks().Changed = [&](TGridChange c) { changes << c; };
    Grid().FillFixBK("昨日涨停", Members("昨日涨停", 2));
    EXPECT_EQ(Describe(), "A:a|昨日涨停*:sz300000,sz300001*");
    EXPECT_EQ(added, QStringList({"sz300000", "sz300001"}));
    // One layout and paint for the whole fill.
    EXPECT_EQ(changes.count(TGridChange::Layout), 1);
    EXPECT_EQ(changes.count(TGridChange::Paint), 1);
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "Stocks", {}),
              "a,A;sz300000,昨日涨停;sz300001,昨日涨停;");
}

TEST_F(GridTest, FillOfAMissingSectorCreatesItWithoutStoringTheSectorList) {
    Build("A*:a*");
    Grid().FillFixBK("昨日连板", TFixBKLst{});
    EXPECT_EQ(Describe(), "A:a|昨日连板:");
    EXPECT_EQ(Grid().GetCurBK(), nullptr);
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "BK", {}), "A;");

    Grid().ShowFixBK("昨日触板", Members("昨日触板", 1));
    EXPECT_EQ(Describe(), "A:a|昨日连板:|昨日触板*:sz300000*");
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "BK", {}), "A;昨日连板;昨日触板;");
}
