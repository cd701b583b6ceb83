// The fixed "yesterday" sectors filled from the downloaded member list.
#include "GridTestSupport.h"

namespace {
// Builds count members of bk with ids sz300000 upwards; when other is given, a member sh600000
// upwards of that sector is added after each one.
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
    // With bk's members gone, the first entry left is the other sector's first member.
    EXPECT_EQ(list.At(0).StockID, "sh600000");
    list.DelAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(IsFixBKName("昨日触板"));
    EXPECT_FALSE(IsFixBKName("昨日"));
    EXPECT_STREQ(FixBKDefs()[1].Code, "BK0816");
}

// The cases expect the member count or the limit plus one, whichever is smaller: limit 20 with 30
// members shows 21 rows, limit 3 with 4 members shows 4.
TEST_F(GridTest, FillShowsOneMoreThanTheMemberCount) {
    const struct {
        int limit;
        int members;
        int shown;
    } cases[] = {{20, 30, 21}, {20, 5, 5}, {3, 4, 4}, {3, 3, 3}};
    for (const auto& c : cases) {
        // Limit and member count are combined into one trace number, for example 2030 for the
        // first case.
        SCOPED_TRACE(c.limit * 100 + c.members);
        FGrid.reset();
        TSettings s;
        s.ShowFixStockCount = c.limit;
        SetSettings(s);
        // The model is rebuilt after the settings change, so each case is filled under its own
        // limit.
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
    // The expected list holds only the fill's ids, so the rows added by Build do not reach this
    // hook.
    Grid().Hooks().StockAdded = [&](const QString& id) { added << id; };
    Build("A*:a*|昨日涨停:old");
    // Connected after Build, so only the fill's change notifications are counted.
    QObject::connect(&Grid(), &TStockGridModel::changed, [&](TGridChange c) { changes << c; });
    Grid().FillFixBK("昨日涨停", Members("昨日涨停", 2));
    // The old row "x" is replaced, and the fixed sector becomes current with its last added row
    // current.
    EXPECT_EQ(Describe(), "A:a|昨日涨停*:sz300000,sz300001*");
    EXPECT_EQ(added, QStringList({"sz300000", "sz300001"}));
    // One layout and paint for the whole fill.
    EXPECT_EQ(changes.count(TGridChange::Layout), 1);
    EXPECT_EQ(changes.count(TGridChange::Paint), 1);
    // The stored stock list keeps the fixed sector's new rows next to the user's rows.
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "Stocks", {}),
              "a,A;sz300000,昨日涨停;sz300001,昨日涨停;");
}

TEST_F(GridTest, FillOfAMissingSectorCreatesItWithoutStoringTheSectorList) {
    Build("A*:a*");
    // Filling a sector that does not exist creates it at the end; afterwards no sector is current
    // and the stored sector list stays as it was.
    Grid().FillFixBK("昨日连板", TFixBKLst{});
    EXPECT_EQ(Describe(), "A:a|昨日连板:");
    EXPECT_EQ(Grid().GetCurBK(), nullptr);
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "BK", {}), "A;");

    // ShowFixBK, unlike FillFixBK, makes the new sector current and stores the sector list, which
    // now includes the earlier fixed one.
    Grid().ShowFixBK("昨日触板", Members("昨日触板", 1));
    EXPECT_EQ(Describe(), "A:a|昨日连板:|昨日触板*:sz300000*");
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "BK", {}), "A;昨日连板;昨日触板;");
}

// Rows put into a fixed sector vanish at its next refill, so the user's rows
// never go there: not as the delete dialog's target, not by an add while the
// refill has made a fixed sector current.
TEST_F(GridTest, FixedSectorsAreNeverTargetsOfTheUsersRows) {
    Build("A:a|B*:b*|昨日涨停:x|C:c|昨日连板:y");
    QStringList offered;
    // Only user sectors other than B itself are offered; both fixed sectors are left out.
    for (const TBK* bk : Grid().MoveTargets(Grid().GetBk("B")))
        offered << bk->BkName();
    EXPECT_EQ(offered, QStringList({"A", "C"}));

    // A dialog that still names a fixed sector does not get its way.
    Grid().Hooks().ChooseMoveTarget = [&](TBK*, const QString&) {
        return TMoveBKChoice{TMoveBKChoice::MoveStocks, Grid().GetBk("昨日涨停")};
    };
    // Returning false leaves every sector and row untouched, as the Describe check below shows.
    EXPECT_FALSE(Grid().DelBK(Grid().GetBk("B"), true));
    EXPECT_EQ(Describe(false), "A:a|B:b|昨日涨停:x|C:c|昨日连板:y");
}

TEST_F(GridTest, AnAddWhileAFixedSectorIsCurrentGoesToTheLastUserSector) {
    const struct {
        const char* layout;
        const char* target;
        bool redirected;
        // Case 1 keeps the current user sector. Cases 2 and 3 redirect to the last user sector,
        // wherever the fixed ones stand. Case 4 has no user sector, so "我的板块" is created at the
        // end.
        const char* after; // the sectors once "n" is added to the target
    } cases[] = {
        {"A:a|B*:b", "B", false, "A:a|B:b,n"},
        {"A:a|B:b|昨日涨停*:x|昨日连板:y", "B", true, "A:a|B:b,n|昨日涨停:x|昨日连板:y"},
        {"A:a|昨日涨停:x|B:b|昨日连板*:y", "B", true, "A:a|昨日涨停:x|B:b,n|昨日连板:y"},
        {"昨日涨停*:x", "我的板块", true, "昨日涨停:x|我的板块:n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        FGrid.reset();
        Build(QString::fromUtf8(c.layout));
        // The name is read before AddTarget, because the redirect message names the fixed sector
        // that was current.
        const QString current = Grid().GetCurBKName();
        bool redirected = false;
        TBK* target = Grid().AddTarget(&redirected);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->BkName(), QString::fromUtf8(c.target));
        EXPECT_EQ(redirected, c.redirected);
        EXPECT_TRUE(Grid().AddSelfStock("n", target, true));
        EXPECT_EQ(Describe(false), QString::fromUtf8(c.after));
        if (c.redirected) {
            EXPECT_EQ(
                TStockGridModel::RedirectedAddText(current, target->BkName()),
                QStringLiteral("“%1”每天自动刷新，已加入“%2”").arg(current, QString::fromUtf8(c.target)));
        }
    }
}
