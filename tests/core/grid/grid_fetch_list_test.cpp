// The ids the quote cycle fetches: each security once, by whole id, and
// with SaveFlow only what is shown or still waits for its first data.
#include "GridTestSupport.h"

namespace {
struct FetchCase {
    const char* name;
    const char* layout;
    bool saveFlow;
    const char* expected;
};

// Each case gives a layout in Build's form, the SaveFlow flag and the expected list: ids in lower
// case, each followed by a comma, each taken once. With SaveFlow on, a row with shown data ("!")
// in a collapsed sector is left out, while expanded sectors and rows still waiting for data stay
// in.
const FetchCase kFetchCases[] = {
    {"every row when saving is off", "A:sh600000!,sz000001!|B+:hk00700!|C:IF2012", false,
     "sh600000,sz000001,hk00700,if2012,"},
    {"collapsed sectors with data are left out", "A:sh600000!,sz000001!|B+:hk00700!|C:IF2012", true,
     "hk00700,if2012,"},
    {"a collapsed row still waiting for data is fetched", "A:sh600000!,sz000001|B+:hk00700!", true,
     "sz000001,hk00700,"},
    {"ids are lower case and taken once", "A+:SH600030|B+:sh600030,sz000725", false, "sh600030,sz000725,"},
    {"a shown duplicate is still fetched once", "A:sh600030!|B+:SH600030!", true, "sh600030,"},
    {"an id inside a longer one is its own id", "A:23_i:100.HSI|B:3_i:100.HSI,i:100.HSI", false,
     "23_i:100.hsi,3_i:100.hsi,i:100.hsi,"},
    {"no rows", "A:|B:", false, ""},
};
} // namespace

TEST_F(GridTest, FetchList) {
    for (const FetchCase& c : kFetchCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh model, so sectors from the previous case do not add ids.
        FGrid.reset();
        Build(QString::fromUtf8(c.layout));
        EXPECT_EQ(Grid().GetStockIDsForUrl(c.saveFlow), QString::fromUtf8(c.expected));
    }
}

TEST_F(GridTest, ExpandingASectorBringsItsRowsBackIntoTheFetchList) {
    Build("A:sh600000!|B*+:sz000001*!");
    // A is collapsed and its row has data, so only the expanded B's row is fetched.
    EXPECT_EQ(Grid().GetStockIDsForUrl(true), "sz000001,");
    Grid().GetBk("A")->SetExpand(true);
    EXPECT_EQ(Grid().GetStockIDsForUrl(true), "sh600000,sz000001,");
    // ExpandBK(false) leaves no id expected: every row has data and none is in an expanded sector.
    Grid().ExpandBK(false);
    EXPECT_EQ(Grid().GetStockIDsForUrl(true), "");
}
