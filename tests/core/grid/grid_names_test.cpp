// Sector names and ids that could not be stored and read back are refused;
// deleting a sector follows the dialog's choice.
#include "GridTestSupport.h"

// Each case pairs a name with whether CheckBKName accepts it, and an empty reason means accepted;
// the grid already holds 自选, so that name is refused even with spaces around it, while 昨日涨停 and
// 昨日连板 are refused although no such sector exists.
TEST_F(GridTest, SectorNameChecks) {
    Build("自选*:a*");
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"科技", true},  {"A=B [x]", true}, {"", false},         {"   ", false},
        {"A;B", false},  {"A,B", false},    {"A\nB", false},     {"A\tB", false},
        {"自选", false}, {" 自选 ", false}, {"昨日涨停", false}, {"昨日连板", false},
    };
    for (const auto& c : cases) {
        // The reason text is printed next to the name only when a case fails, so a wrong refusal
        // shows why it was refused.
        const QString reason = Grid().CheckBKName(QString::fromUtf8(c.name));
        EXPECT_EQ(reason.isEmpty(), c.ok) << c.name << " " << reason.toStdString();
    }
    // A sector may keep its own name when renamed.
    EXPECT_TRUE(Grid().CheckBKName("自选", Grid().GetBk("自选")).isEmpty());
}

// Ids are refused on the separators that the stored list uses, ',' between id and sector and ';'
// between entries (see "a,A;"), and on any space, so a stored id always splits back into the same
// id.
TEST_F(GridTest, StockIdChecks) {
    const struct {
        const char* id;
        bool ok;
    } cases[] = {
        {"sh600030", true},    {"21_i:100.HSI", true}, {"", false},          {"  ", false},
        {"sh600030;x", false}, {"sh600030,x", false},  {"sh 600030", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TStockGridModel::CheckStockID(c.id).isEmpty(), c.ok) << c.id;
}

// Every refused add or rename returns null or false before writing, so the file only shows the
// accepted changes: B was renamed in place and the only stock left is a in A.
TEST_F(GridTest, UnstorableNamesNeverReachTheFiles) {
    Build("A*:a*");
    EXPECT_EQ(Grid().AddBK("B;C", true), nullptr);
    EXPECT_EQ(Grid().AddBK("A", true), nullptr);
    EXPECT_FALSE(Grid().AddSelfStock("x", "B,C", true));
    EXPECT_FALSE(Grid().AddSelfStock("x;y", "A", true));
    EXPECT_FALSE(Grid().UpdateBKName("A,B"));
    Grid().AddBK("B", true);
    // AddBK with true made B the current sector, so the rename applies to B and collides with the
    // existing A.
    EXPECT_FALSE(Grid().UpdateBKName("A")); // B is current; A exists
    // The surrounding spaces are trimmed before the name is checked and stored, as the stored
    // "A;新名;" shows.
    EXPECT_TRUE(Grid().UpdateBKName(" 新名 "));
    const QString file = FDir.file("SelfStock.ini");
    EXPECT_EQ(IniReadString(file, "set", "BK", {}), "A;新名;");
    EXPECT_EQ(IniReadString(file, "set", "Stocks", {}), "a,A;");
}

// The hook is always asked with the deleted sector's ids joined by commas; on MoveStocks they are
// appended after the target's rows, and on both deletions the current sector becomes the following
// sector C with its first row, not the target.
TEST_F(GridTest, DeletingASectorFollowsTheDialog) {
    const struct {
        const char* name;
        TMoveBKChoice::Kind action;
        bool deleted;
        const char* after;
    } cases[] = {
        {"cancel keeps the sector", TMoveBKChoice::Cancel, false, "A:a|B*:b*,c|C:d"},
        {"drop deletes the rows", TMoveBKChoice::DropStocks, true, "A:a|C*:d*"},
        {"move appends the rows to the target", TMoveBKChoice::MoveStocks, true, "A:a,b,c|C*:d*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the previous case's grid gives each case its own layout from Build.
        FGrid.reset();
        Build("A:a|B*:b*,c|C:d");
        QString asked;
        // The hook returns A as the target in every case; only MoveStocks uses it.
        Grid().Hooks().ChooseMoveTarget = [&](TBK*, const QString& ids) {
            asked = ids;
            return TMoveBKChoice{c.action, Grid().GetBk("A")};
        };
        EXPECT_EQ(Grid().DelBK(Grid().GetBk("B"), true), c.deleted);
        EXPECT_EQ(asked, "b,c");
        EXPECT_EQ(Describe(), QString::fromUtf8(c.after));
    }
}

// Deleting the current sector moves the selection to the next sector, or to the previous one when
// the last sector goes, and deleting the last remaining sector leaves no current sector or stock.
TEST_F(GridTest, DeletingSectorsMovesTheCurrentSector) {
    bool asked = false;
    Grid().Hooks().ChooseMoveTarget = [&](TBK*, const QString&) {
        asked = true;
        return TMoveBKChoice{};
    };
    Build("A:a|B*:|C:c");
    // B has no rows, so nothing needs moving and the hook is never called.
    EXPECT_TRUE(Grid().DelBK(Grid().GetBk("B"), true)); // empty: no dialog
    EXPECT_FALSE(asked);
    EXPECT_EQ(Grid().GetCurBKName(), "C");
    EXPECT_TRUE(Grid().DelBK(Grid().GetBk("C"), false));
    EXPECT_EQ(Grid().GetCurBKName(), "A");
    EXPECT_TRUE(Grid().DelBK(Grid().GetBk("A"), false));
    EXPECT_EQ(Grid().GetCurBK(), nullptr);
    EXPECT_EQ(Grid().GetCurStock(), "");
    const QString file = FDir.file("SelfStock.ini");
    // The "?" default proves both keys are still written, as empty strings, when no sectors
    // remain.
    EXPECT_EQ(IniReadString(file, "set", "BK", "?"), "");
    EXPECT_EQ(IniReadString(file, "set", "Stocks", "?"), "");
}
