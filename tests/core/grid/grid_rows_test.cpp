// Adding and removing rows, the current row, and the manual order.
#include "GridTestSupport.h"

#include <functional>

namespace {
// In Describe notation, '|' separates sectors, "name:rows" lists a sector's rows, and '*' marks
// the current sector and row; a '+' is shown on the sector that the expanding case names.
struct RowCase {
    const char* name;
    const char* before;
    std::function<void(TStockGridModel&)> op;
    const char* after;
};

// Next and prior cross sector boundaries, and an empty sector is passed over. At either end of the
// whole list they wrap within the first or last sector. SetCurStock("Y") matches y regardless of
// case and picks B, the first sector that holds it, not C.
const RowCase kSelectionCases[] = {
    {"next row", "A*:a*,b|B:c", [](auto& g) { g.SelectStockNext(); }, "A*:a,b*|B:c"},
    {"next from last row enters next sector", "A*:a,b*|B:c", [](auto& g) { g.SelectStockNext(); },
     "A:a,b|B*:c*"},
    {"next from empty sector", "A*:|B:c", [](auto& g) { g.SelectStockNext(); }, "A:|B*:c*"},
    {"next at the very end wraps within the last sector", "A:a|B*:c,d*", [](auto& g) { g.SelectStockNext(); },
     "A:a|B*:c*,d"},
    {"prior row", "A*:a,b*", [](auto& g) { g.SelectStockPrior(); }, "A*:a*,b"},
    {"prior from first row enters previous sector at its last row", "A:a,b|B*:c*",
     [](auto& g) { g.SelectStockPrior(); }, "A*:a,b*|B:c"},
    {"prior in the first sector wraps to its last row", "A*:a*,b|B:c", [](auto& g) { g.SelectStockPrior(); },
     "A*:a,b*|B:c"},
    {"set current stock expands its first sector", "A*:a*|B:x,y|C:y", [](auto& g) { g.SetCurStock("Y"); },
     "A:a|B*+:x,y*|C:y"},
};

// A row moved past its sector's edge becomes the first row of the next sector or the last row of
// the previous one. The move is refused when the target already holds the id (a matches A
// regardless of case) or is 昨日涨停. After a delete the row before is selected, or the previous
// sector's last row, or, in the first sector, its new last row.
const RowCase kMoveCases[] = {
    {"down within sector", "A*:a*,b,c", [](auto& g) { g.MoveStockDown(); }, "A*:b,a*,c"},
    {"up within sector", "A*:a,b*", [](auto& g) { g.MoveStockUp(); }, "A*:b*,a"},
    {"down from last row goes first into the next sector", "A*:a,b*|B:c", [](auto& g) { g.MoveStockDown(); },
     "A:a|B*:b*,c"},
    {"up from first row goes last into the previous sector", "A:a|B*:b*,c", [](auto& g) { g.MoveStockUp(); },
     "A*:a,b*|B:c"},
    {"down in the last sector does nothing", "A:a|B*:c*", [](auto& g) { g.MoveStockDown(); }, "A:a|B*:c*"},
    {"up in the first sector does nothing", "A*:a*|B:c", [](auto& g) { g.MoveStockUp(); }, "A*:a*|B:c"},
    {"not into a sector that holds the security", "A*:x,a*|B:A", [](auto& g) { g.MoveStockDown(); },
     "A*:x,a*|B:A"},
    {"not into a fixed sector", "A*:a*|昨日涨停:z", [](auto& g) { g.MoveStockDown(); }, "A*:a*|昨日涨停:z"},
    {"sector down", "A*:a*|B:b|C:c", [](auto& g) { g.MoveBKDown(); }, "B:b|A*:a*|C:c"},
    {"sector up at the top does nothing", "A*:a*|B:b", [](auto& g) { g.MoveBKUp(); }, "A*:a*|B:b"},
    {"delete a later row selects the row before", "A*:a,b*,c", [](auto& g) { g.DelSelfStock("B"); },
     "A*:a*,c"},
    {"delete a first row selects the previous sector's last row", "A:x,y|B*:a*,b",
     [](auto& g) { g.DelSelfStock("a"); }, "A*:x,y*|B:b"},
    {"delete the first row of the first sector selects its last row", "A*:a*,b,c",
     [](auto& g) { g.DelSelfStock("a"); }, "A*:b,c*"},
    {"delete of an id outside the current sector does nothing", "A*:a*|B:b",
     [](auto& g) { g.DelSelfStock("b"); }, "A*:a*|B:b"},
};

class GridRowCases : public GridTest {
protected:
    // The trace names the case in any failure, and resetting the grid lets each case start from
    // its own "before" layout.
    void Run(const RowCase& c) {
        SCOPED_TRACE(c.name);
        FGrid.reset();
        Build(QString::fromUtf8(c.before));
        c.op(Grid());
        EXPECT_EQ(Describe(), QString::fromUtf8(c.after));
    }
};
} // namespace

TEST_F(GridRowCases, Selection) {
    for (const RowCase& c : kSelectionCases)
        Run(c);
}

TEST_F(GridRowCases, ManualOrderAndRemoval) {
    for (const RowCase& c : kMoveCases)
        Run(c);
}

// b moves from the end of A into B ahead of c, so it must get a lower sequence number than c; the
// stored Stocks entries then follow the shown order across sectors.
TEST_F(GridTest, ManualMovesRenumberAndStoreTheOrder) {
    Build("A*:a,b*|B:c");
    Grid().SetCurStock("b");
    ASSERT_EQ(Grid().MoveStockDown(), TStockMoveResult::Moved);
    const TBK* b = Grid().GetBk("B");
    EXPECT_LT(b->Row(0)->SN(), b->Row(1)->SN());
    EXPECT_EQ(Grid().GetCurStock(), "b");
    Grid().MoveStockDown(); // within B now
    EXPECT_EQ(Describe(false), "A:a|B:c,b");
    const QString stored = IniReadString(FDir.file("SelfStock.ini"), "set", "Stocks", {});
    EXPECT_EQ(stored, "a,A;c,B;b,B;");
}

// Appended rows take the next number, and the first row here gets 2. Inserting c at index 0 gives
// it 1 and shifts the later rows up by one: a goes 2→3 and b goes 3→4.
TEST_F(GridTest, SequenceNumbersOfAddedRows) {
    Build("A*:");
    TBK* a = Grid().GetBk("A");
    Grid().AddSelfStock("a", a, false);
    Grid().AddSelfStock("b", a, false);
    EXPECT_EQ(a->Row(0)->SN(), 2); // counting starts from at least 1
    EXPECT_EQ(a->Row(1)->SN(), 3);
    Grid().AddSelfStock("c", a, false, 0);
    EXPECT_EQ(Describe(false), "A:c,a,b");
    EXPECT_EQ(a->Row(0)->SN(), 1);
    EXPECT_EQ(a->Row(1)->SN(), 3);
    EXPECT_EQ(a->Row(2)->SN(), 4);
}

// Within one sector ids compare without regard to case, and the existing row keeps its lower-case
// spelling. B may hold the same id, and AddSelfStock with true then makes B the current sector.
TEST_F(GridTest, DuplicateIdsIgnoreLetterCaseWithinASector) {
    Build("A*:sh600030*|B:x");
    TBK* a = Grid().GetBk("A");
    EXPECT_FALSE(Grid().AddSelfStock("SH600030", a, true));
    EXPECT_EQ(a->Row(0)->StockID(), "sh600030");
    EXPECT_TRUE(Grid().AddSelfStock("SH600030", "B", true)); // another sector may hold it
    EXPECT_TRUE(Grid().IsExistStock("sh600030"));
    EXPECT_EQ(Grid().GetCurBKName(), "B");
}

// The hook fires only for additions that succeed. It does not fire for rows made by Build, for a
// duplicate in another case, or for an empty id. Naming an unknown sector creates it, and it is
// stored after A.
TEST_F(GridTest, AddedHookFiresOncePerAddedSecurity) {
    QStringList added;
    Grid().Hooks().StockAdded = [&](const QString& id) { added << id; };
    Build("A*:a*"); // built with vNew false
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(Grid().AddSelfStock("sz000725", "A", true));
    EXPECT_FALSE(Grid().AddSelfStock("SZ000725", "A", true));
    EXPECT_TRUE(Grid().AddSelfStock("sh600050", "New", true)); // creates the sector
    EXPECT_FALSE(Grid().AddSelfStock("", "A", true));
    EXPECT_EQ(added, QStringList({"sz000725", "sh600050"}));
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "BK", {}), "A;New;");
}

// The hook is asked with the upper-cased id, so the lower-case sh600030 row is flagged only
// because "SH600030" matches.
TEST_F(GridTest, MarginFlagComesFromTheHookWithTheUpperCasedId) {
    Grid().Hooks().IsMarginStock = [](const QString& id) { return id == "SH600030"; };
    Build("A*:sh600030,sz000001*");
    EXPECT_TRUE(Grid().GetBk("A")->Row(0)->IsRR());
    EXPECT_FALSE(Grid().GetBk("A")->Row(1)->IsRR());
}

// The margin list of a slow start-up lookup arrives after the rows were made.
TEST_F(GridTest, AMarginListThatArrivesLaterFlagsTheExistingRows) {
    QStringList margin;
    Grid().Hooks().IsMarginStock = [&](const QString& id) { return margin.contains(id); };
    Build("A*:sh600030,sz000001*|B:sh600030,sh600519");
    int paints = 0;
    QObject::connect(&Grid(), &TStockGridModel::changed,
                     [&](TGridChange change) { paints += change == TGridChange::Paint; });
    // ApplyMarginList asks the hook again for every row in every sector, so both sh600030 rows and
    // sh600519 gain the flag, read in sector order as R-RR.
    margin = QStringList{"SH600030", "SH600519"};
    Grid().ApplyMarginList();
    const QString flags = [&] {
        QString text;
        for (const auto& bk : Grid().BKs())
            for (const auto& row : bk->Rows())
                text += row->IsRR() ? u'R' : u'-';
        return text;
    }();
    EXPECT_EQ(flags, "R-RR");
    EXPECT_EQ(paints, 1);
    // A Paint change is sent only when some flag actually changed.
    Grid().ApplyMarginList();
    EXPECT_EQ(paints, 1) << "nothing changed, nothing to paint";
}

// The quote record of an id goes only when its last listing is removed, so deleting b from A keeps
// b's record for B.
TEST_F(GridTest, RemovingASecurityDropsItsRecordOnlyWhenNoSectorListsIt) {
    Build("A*:a,b*|B:b");
    Quote("a");
    Quote("b");
    Grid().DelSelfStock("b");
    EXPECT_NE(FQuotes.FindByStockID("b"), nullptr); // still shown in B
    Grid().DelSelfStock("a");
    EXPECT_EQ(FQuotes.FindByStockID("a"), nullptr);
    EXPECT_EQ(IniReadString(FDir.file("SelfStock.ini"), "set", "Stocks", {}), "b,B;");
}

// A null sector means the sector named DefaultBKName(), and the add fails until that sector
// exists.
TEST_F(GridTest, NullSectorMeansMyDefaultSector) {
    Build("A*:a*");
    EXPECT_FALSE(Grid().AddSelfStock("x", static_cast<TBK*>(nullptr), false));
    Grid().AddBK(TStockGridModel::DefaultBKName(), true);
    EXPECT_TRUE(Grid().AddSelfStock("x", static_cast<TBK*>(nullptr), false));
    EXPECT_EQ(Describe(false), "A:a|我的板块:x");
}
