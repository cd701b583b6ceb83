// Layout arithmetic and hit tests of the ticker grid, measured by the fake
// measurer so every number is known.
#include "GridTestSupport.h"

#include "ui/ticker/GridColors.h"

namespace {

// One row of expected layout for a font size: the row height, the left edge and width of each of
// the four default columns, and the window width.
struct ColumnLayout {
    int fontSize;
    float rowHeight;
    float lefts[4];
    float widths[4];
    int windowWidth;
};

class GridLayoutTest : public GridTest {
protected:
    void SetUp() override {
        FSettings.Change([](TSettings& s) { s.FontSize = 9; });
        FModel.SetShowTitle(true);
        FA = AddSector(QStringLiteral("A"), {"sh600001", "sh600002", "sh600003"}, true);
        FB = AddSector(QStringLiteral("B"), {"sz000001", "sz000002"}, false);
        FGrid.SetFontSize();
    }
    TBK* FA = nullptr;
    TBK* FB = nullptr;
};

// The default scheme: StockCode (7 x "3"), StockName (5 x "中"), CurrentPrice
// and UpDown (8 x "3"), after the "R" flag and the 10-pixel margin.
TEST_F(GridLayoutTest, ColumnsAndWindowWidthFollowTheFontSize) {
    // Widths are the measured text rounded up: at 9 points, 33.6 becomes 34, 46.5 becomes 47 and
    // 38.4 becomes 39. The first left edge is 10 + 4.8 = 14.8, rounded up to 15. Each column then
    // starts where the previous one ends (15, 49, 96, 135), and the window is 135 + 39 + 20 = 194
    // wide.
    const ColumnLayout cases[] = {
        {9, 14, {15, 49, 96, 135}, {34, 47, 39, 39}, 194},
        {20, 31, {21, 94, 196, 279}, {73, 102, 83, 83}, 382},
    };
    for (const ColumnLayout& c : cases) {
        SCOPED_TRACE(c.fontSize);
        FSettings.Change([&](TSettings& s) { s.FontSize = c.fontSize; });
        FGrid.SetFontSize();
        // The row height is the line height plus one, truncated: at 9 points, 13.9 + 1 = 14.9
        // gives 14; at 20 points, 30.4 + 1 gives 31.
        EXPECT_EQ(RowHeight(), c.rowHeight);
        const auto& shown = FModel.FieldList().ShownFields();
        ASSERT_EQ(shown.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(FGrid.Geometry().Column(shown[i]).Left, c.lefts[i]) << i;
            EXPECT_EQ(FGrid.Geometry().Column(shown[i]).Width, c.widths[i]) << i;
        }
        EXPECT_EQ(FGrid.WindowSize().width(), c.windowWidth);
    }
}

TEST_F(GridLayoutTest, FontSizeIsClampedToTheSupportedRange) {
    // 40 is clamped to 25 points and 2 to 8 points, as the row heights show.
    FSettings.Change([](TSettings& s) { s.FontSize = 40; });
    FGrid.SetFontSize();
    EXPECT_EQ(RowHeight(), 38); // 25 points: 37.9 + 1
    FSettings.Change([](TSettings& s) { s.FontSize = 2; });
    FGrid.SetFontSize();
    EXPECT_EQ(RowHeight(), 13); // 8 points: 12.4 + 1
}

TEST_F(GridLayoutTest, SectorAndRowTopsAndWindowHeight) {
    // Title row 14 + 10; A: title at 24, rows 38, 52, 66; B collapsed: title at 80.
    EXPECT_EQ(SectorTop(FA), 24);
    EXPECT_EQ(RowTop(FA->Row(0)), 38);
    EXPECT_EQ(RowTop(FA->Row(2)), 66);
    EXPECT_EQ(SectorTop(FB), 80);
    EXPECT_EQ(RowTop(FB->Row(0)), 94); // kept below its title, though not shown
    EXPECT_EQ(FGrid.WindowSize().height(), 104);

    // Without any titles, A's rows start at 10 and A ends at 52. Collapsed and untitled, B takes
    // no height, leaving 52 + 10 = 62.
    FModel.SetShowTitle(false);
    FModel.SetShowBKTitle(false);
    EXPECT_EQ(SectorTop(FA), 10);
    EXPECT_EQ(RowTop(FA->Row(0)), 10);
    EXPECT_EQ(RowTop(FA->Row(2)), 38);
    EXPECT_EQ(SectorTop(FB), 52);
    EXPECT_EQ(FGrid.WindowSize().height(), 62);

    FSettings.Change([](TSettings& s) { s.FontSize = 20; });
    FGrid.SetFontSize();
    // At 20 points, row 2 starts at 10 + 2 × 31 = 72, and the window is 113 high.
    EXPECT_EQ(RowTop(FA->Row(2)), 72);
    EXPECT_EQ(FGrid.WindowSize().height(), 10 + 3 * 31 + 10);
}

TEST_F(GridLayoutTest, SchemeChangeRelaysColumnsAndWidth) {
    FModel.SetShowFieldS(QStringLiteral("StockName;UpDownAmt"));
    const auto& shown = FModel.FieldList().ShownFields();
    ASSERT_EQ(shown.size(), 2u);
    // StockName starts at 15 and is 47 wide, so UpDownAmt starts at 62 and ends at 101; the window
    // is 20 wider, at 121.
    EXPECT_EQ(FGrid.Geometry().Column(shown[0]).Left, 15);
    EXPECT_EQ(FGrid.Geometry().Column(shown[1]).Left, 62);
    EXPECT_EQ(FGrid.Geometry().ColumnsRight, 62 + 39);
    EXPECT_EQ(FGrid.WindowSize().width(), 121);
}

TEST_F(GridLayoutTest, SizeChangesReachTheWindow) {
    QSize told;
    FGrid.Actions().SizeChanged = [&](QSize s) { told = s; };
    FB->SetExpand(true);
    // Expanding B adds two 14-pixel rows to the height of 104 and leaves the width at 194.
    EXPECT_EQ(told, QSize(194, 104 + 2 * 14));
}

TEST_F(GridLayoutTest, HitTestsUseWholePixelRectangles) {
    // Captions: StockCode [15, 49), StockName [49, 96) in the title row [10, 24).
    EXPECT_EQ(FGrid.CaptionAt({48, 10})->FieldCode, "StockCode");
    EXPECT_EQ(FGrid.CaptionAt({49, 23})->FieldCode, "StockName");
    EXPECT_EQ(FGrid.CaptionAt({49, 24}), nullptr);
    EXPECT_EQ(FGrid.CaptionAt({14, 12}), nullptr);
    EXPECT_TRUE(FGrid.InTitleRow({0, 10}));
    EXPECT_FALSE(FGrid.InTitleRow({0, 9}));
    // x 194 equals the window width, so it is already outside.
    EXPECT_FALSE(FGrid.InTitleRow({194, 12}));

    EXPECT_EQ(FGrid.BKTitleAt({0, 24}), FA);
    EXPECT_EQ(FGrid.BKTitleAt({100, 37}), FA);
    EXPECT_EQ(FGrid.BKTitleAt({100, 38}), nullptr);
    EXPECT_EQ(FGrid.BKTitleAt({193, 80}), FB);

    // A's area ends at 80, exclusive. The collapsed B covers only its title, from 80 to 94, so y
    // 94 and y 100 find nothing.
    EXPECT_EQ(FGrid.BKAreaAt({5, 79}), FA);
    EXPECT_EQ(FGrid.RowAt(FA, {5, 52}), FA->Row(1));
    EXPECT_EQ(FGrid.RowAt(FA, {5, 65}), FA->Row(1));
    EXPECT_EQ(FGrid.RowAt(FA, {5, 66}), FA->Row(2));
    EXPECT_EQ(FGrid.BKAreaAt({5, 94}), nullptr); // below the collapsed B
    EXPECT_EQ(FGrid.RowAt(FB, {5, 100}), nullptr);

    FModel.SetShowTitle(false);
    FModel.SetShowBKTitle(false);
    EXPECT_EQ(FGrid.CaptionAt({48, 12}), nullptr);
    EXPECT_EQ(FGrid.BKTitleAt({5, 10}), nullptr);
    EXPECT_EQ(FGrid.BKAreaAt({5, 9}), nullptr);
    EXPECT_EQ(FGrid.RowAt(FA, {5, 10}), FA->Row(0));
    // Without titles, the collapsed B has no height, so y 52 finds no sector.
    EXPECT_EQ(FGrid.BKAreaAt({5, 52}), nullptr); // B has no title and is collapsed
}

struct ColourCase {
    const char* field;
    const char* value;
    const char* yesterdayClose;
    // A pointer to a TSettings member, so each case names the colour field it expects without
    // building a settings object.
    Argb TSettings::*expected;
};

// Price fields are compared with the close: 10.00 against 10 is flat, 0.00 counts as a fall, and
// "-" takes the foreground colour. UpDown, P_LAmt and P_LPer ignore the close column. StockName
// and DealQty always take the foreground colour, and so does a null field.
TEST(GridFieldColour, RulesOfTheThreeColourTypes) {
    const TSettings s;
    const TStockFieldList fields;
    const ColourCase cases[] = {
        {"CurrentPrice", "10.5", "10", &TSettings::rise},
        {"CurrentPrice", "10.00", "10", &TSettings::flat},
        {"CurrentPrice", "9.99", "10", &TSettings::fall},
        {"CurrentPrice", "0.00", "10", &TSettings::fall},   // before the first trade
        {"CurrentPrice", "-", "10", &TSettings::ForeColor}, // no price, e.g. no trade today
        {"TopPrice", "-", "10", &TSettings::ForeColor},
        {"Buy1Price", "x", "y", &TSettings::flat},
        {"UpDown", "1.5%", "99", &TSettings::rise},
        {"UpDown", "-0.30%", "-99", &TSettings::fall},
        {"UpDown", "0.00%", "1", &TSettings::flat},
        {"P_LAmt", "1,234.50", "", &TSettings::rise},
        {"P_LAmt", "-1,234.50", "", &TSettings::fall},
        {"P_LPer", "-", "", &TSettings::flat},
        {"StockName", "-5", "1", &TSettings::ForeColor},
        {"DealQty", "100", "1", &TSettings::ForeColor},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        EXPECT_EQ(GetFieldColor(s, c.value, c.yesterdayClose, fields.FindField(c.field)), s.*c.expected);
    }
    EXPECT_EQ(GetFieldColor(s, "5", "1", nullptr), s.ForeColor);
}

TEST(GridFieldColour, SettingColourTakesTheAlphaSetting) {
    // The given alpha replaces the colour's own: 100 becomes 0x64, an alpha of 0 is overridden by
    // 255, and 300 is clamped to 255.
    EXPECT_EQ(ColorAtAlpha(0xff102030, 100).rgba(), 0x64102030u);
    EXPECT_EQ(ColorAtAlpha(0x00102030, 255).rgba(), 0xff102030u);
    EXPECT_EQ(ColorAtAlpha(0xff102030, 300).alpha(), 255);
}

} // namespace
