// Column sorting: the sort keys, the order rules per field type, the sort
// state cycle, and the refusal of manual moves while a sort is active.
#include "GridTestSupport.h"

// GridSortNumber drops '%' and thousands commas and scales 万 by 10000 and 亿 by 100000000, so
// "12.5万%" gives 12.5×10000 = 125000. Texts that are not numbers, "-" and "" all count as 0.
TEST(GridSortNumber, ReadsQuoteTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"3.5%", 3.5},     {"-1.5%", -1.5},     {"-", 0},
        {"", 0},           {"1.2万", 12000},    {"2亿", 200000000},
        {"500", 500},      {"abc", 0},          {"1,987.39", 1987.39},
        {"-20.50", -20.5}, {"12.5万%", 125000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GridSortNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

namespace {
// Each case gives a field code and a direction, and expected is the resulting row order of sector
// A.
struct SortCase {
    const char* name;
    const char* field;
    const char* type;
    const char* expected;
};

// Rows a..f in this order; the values per field are set up in the fixture.
const SortCase kSortCases[] = {
    {"numbers desc, ties by sequence", "UpDown", "desc", "a,b,d,c,e,f"},
    {"numbers asc, ties by sequence", "UpDown", "asc", "c,e,f,d,b,a"},
    {"thousands separators", "P_LAmt", "desc", "b,c,d,e,f,a"},
    {"text desc lists ascending text", "Time", "desc", "e,f,b,c,a,d"},
    {"text asc lists descending text", "Time", "asc", "d,a,c,b,e,f"},
    {"names sort as numbers and keep the sequence", "StockName", "desc", "a,b,c,d,e,f"},
    {"no direction keeps the manual order", "UpDown", "", "a,b,c,d,e,f"},
    {"unknown column keeps the manual order", "Bogus", "desc", "a,b,c,d,e,f"},
};

class GridSort : public GridTest {
protected:
    // Rows a to e get quote texts by index. In UpDown, a 1.2万 = 12000 and b 500 beat d 3, while c
    // "-", e "0" and f, which has no record, all tie at 0. Ties keep the sequence in both
    // directions, as "c,e,f" shows. In Time, desc puts the empty text of e and the missing record
    // of f first.
    void SetUp() override {
        Build("A*:a*,b,c,d,e,f");
        // f has no quote record at all.
        const char* upDown[] = {"1.2万", "500", "-", "3%", "0"};
        const char* pl[] = {"-20.5", "1,987.39", "500.00", "-", "-"};
        const char* time[] = {"10:00:01", "09:59:59", "10:00:00", "15:00:00", ""};
        const char* names[] = {"平安", "万科", "浦发", "中信", "-"};
        const char* ids[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 5; ++i) {
            TStockRec* rec = Quote(ids[i]);
            rec->UpDown = QString::fromUtf8(upDown[i]);
            rec->P_LAmt = QString::fromUtf8(pl[i]);
            rec->Time = QString::fromUtf8(time[i]);
            rec->StockName = QString::fromUtf8(names[i]);
        }
    }
    // Both parts are cleared first so each case sets its field and direction starting from no
    // sort, whatever the previous case left.
    void Sort(const char* field, const char* type) {
        Grid().SetOrderField(QString());
        Grid().SetOrderType(QString());
        Grid().SetOrderField(field);
        Grid().SetOrderType(type);
    }
};
} // namespace

TEST_F(GridSort, OrdersRowsByFieldType) {
    for (const SortCase& c : kSortCases) {
        SCOPED_TRACE(c.name);
        Sort(c.field, c.type);
        EXPECT_EQ(Describe(false), QStringLiteral("A:") + QString::fromUtf8(c.expected));
    }
}

// Sorting leaves the sequence numbers untouched, so clearing the direction brings back a to f.
TEST_F(GridSort, TurningTheSortOffRestoresTheManualOrder) {
    Sort("UpDown", "asc");
    EXPECT_EQ(Describe(false), "A:c,e,f,d,b,a");
    Grid().SetOrderType(QString());
    EXPECT_EQ(Describe(false), "A:a,b,c,d,e,f");
}

// While a sort is active, row moves return RefusedWhileSorted and change nothing, but MoveBKDown
// still moves sector A below B.
TEST_F(GridSort, ManualMovesAreRefusedWhileSorted) {
    Sort("UpDown", "desc");
    Grid().SetCurStock("a");
    EXPECT_EQ(Grid().MoveStockDown(), TStockMoveResult::RefusedWhileSorted);
    EXPECT_EQ(Grid().MoveStockUp(), TStockMoveResult::RefusedWhileSorted);
    EXPECT_EQ(TStockGridModel::MoveRefusedWhileSortedText(), "自定排序后，不能再改变股票顺序");
    Grid().AddBK("B", true);
    Grid().SetCurStock("a");
    Grid().MoveBKDown(); // sectors still move
    EXPECT_EQ(Grid().BK(1)->BkName(), "A");
}

// Repeated clicks on one caption cycle desc, asc, off, desc. A different caption starts again at
// desc. Every click writes both values to the LastInfo section of config.ini.
TEST_F(GridSort, CaptionClicksCycleAndStoreTheSort) {
    const struct {
        const char* click;
        const char* field;
        const char* type;
    } steps[] = {
        {"UpDown", "UpDown", "desc"},
        {"UpDown", "UpDown", "asc"},
        {"UpDown", "UpDown", ""},
        {"UpDown", "UpDown", "desc"},
        {"CurrentPrice", "CurrentPrice", "desc"},
    };
    const QString config = FDir.file("config.ini");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.click);
        Grid().ClickOrderField(s.click);
        EXPECT_EQ(Grid().OrderField(), s.field);
        EXPECT_EQ(Grid().OrderType(), s.type);
        EXPECT_EQ(IniReadString(config, "LastInfo", "OrderField", "?"), s.field);
        EXPECT_EQ(IniReadString(config, "LastInfo", "OrderType", "?"), s.type);
    }
}

// The file lists b,c,a, but LoadGridState applies the stored UpDown desc sort. The fixture's
// values then give a 12000, b 500, c 0, hence a,b,c.
TEST_F(GridSort, StoredSortIsAppliedAtStart) {
    const QString config = FDir.file("config.ini");
    IniWriteString(config, "LastInfo", "OrderField", "UpDown");
    IniWriteString(config, "LastInfo", "OrderType", "desc");
    IniWriteString(FDir.file("SelfStock.ini"), "set", "Stocks", "b,A;c,A;a,A;");
    IniWriteString(FDir.file("SelfStock.ini"), "set", "BK", "A;");
    FGrid.reset();
    Grid().LoadGridState();
    EXPECT_TRUE(Grid().SortActive());
    EXPECT_EQ(Describe(false), "A:a,b,c");
}
