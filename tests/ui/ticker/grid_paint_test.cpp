// The ticker grid's picture, checked pixel by pixel on its image: cell
// colours, the price-change flash, the current-row marks, the sort arrow, the
// margin flag, and when nothing is painted.
#include "GridTestSupport.h"

#include "core/AppGlobals.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

class GridPaintTest : public GridTest {
protected:
    GridPaintTest() : GridTest(std::make_shared<TFontTextMeasurer>()) {}

    // Fixes the picture for every test: opaque text on a fully transparent background, no flash,
    // and SelTagType 1, the band (later tests set 2 for the underline and 0 for bold). Against a
    // close of 10.00, rows 0 to 3 rise, fall, stay flat and fall again. sh600009 gets no quote, so
    // row 4 has no record.
    void SetUp() override {
        FSettings.Change([](TSettings& s) {
            s.FontSize = 12;
            s.ForeAlpha = 255;
            s.BackAlpha = 0;
            s.PlusAlpha = 128;
            s.Twinkle = false;
            s.SelTagType = 1;
        });
        // Only row 0 passes this hook, so only row 0 gets the margin flag; the hook compares
        // against the upper-case id.
        FModel.Hooks().IsMarginStock = [](const QString& id) { return id == u"SH600001"; };
        SetQuote("sh600001", "11.00", "10.00", "10.00%");
        SetQuote("sh600002", "9.00", "10.00", "-10.00%");
        SetQuote("sh600003", "10.00", "10.00", "0.00%");
        SetQuote("sh600004", "9.00", "10.00", "-10.00%");
        FBK = AddSector(QStringLiteral("S"), {"sh600001", "sh600002", "sh600003", "sh600004", "sh600009"},
                        true);
        // Tests such as CellsTakeTheColourOfTheirRule read FGrid.Image() with no paint of their
        // own, so SetUp must end with a painted image.
        FGrid.SetFontSize();
    }

    // Applies a settings change and repaints, so the next pixel read shows the new settings.
    void Settle(std::function<void(TSettings&)> change) {
        FSettings.Change(change);
        FGrid.PaintMap();
    }

    const TRow* Row(int i) const { return FBK->Row(i); }
    QRgb Pixel(int x, int y) const { return FGrid.Image().pixel(x, y); }
    QRect CellRect(const TRow* row, const char* field) const {
        const TColumnPlace column = Column(field);
        // Inside the cell's text box, away from the neighbouring rows' text.
        return QRect(int(column.Left), int(RowTop(row)) + 3, int(column.Width), int(RowHeight()) - 3);
    }
    // The colours of well-covered text pixels in the rectangle, unpremultiplied.
    std::vector<QRgb> Ink(const QRect& r) const {
        std::vector<QRgb> out;
        // Clipped to the image so pixel() is only asked for points inside it. Pixels under alpha
        // 160 are glyph edges and are skipped.
        const QRect area = r & FGrid.Image().rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAlpha(Pixel(x, y)) >= 160)
                    out.push_back(qUnpremultiply(Pixel(x, y)));
        return out;
    }
    // Sums alpha over the rectangle, whatever the colour, to measure how much is drawn there. Bold
    // against plain text, and an empty against a drawn caption row, are told apart by it.
    int InkWeight(const QRect& r) const {
        int sum = 0;
        const QRect area = r & FGrid.Image().rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += qAlpha(Pixel(x, y));
        return sum;
    }

    TBK* FBK = nullptr;
};

// True when every channel, alpha included, differs by at most tolerance.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

::testing::AssertionResult InkedIn(const std::vector<QRgb>& ink, Argb colour) {
    // No ink fails instead of passing vacuously, so an unpainted cell can't match any colour.
    if (ink.empty())
        return ::testing::AssertionFailure() << "no text drawn";
    // Alpha is forced to 0xff on both sides, so only red, green and blue are compared, each within
    // 6.
    for (QRgb c : ink)
        if (!Near(c | 0xff000000u, colour | 0xff000000u, 6)) // partly covered pixels keep their colour
            return ::testing::AssertionFailure() << std::hex << "pixel " << c << " is not " << colour;
    return ::testing::AssertionSuccess();
}

// One expected cell colour: a row index, a column field name, and a pointer to the TSettings
// member holding the colour its text must have.
struct CellCase {
    int row;
    const char* field;
    Argb TSettings::*colour;
};

TEST_F(GridPaintTest, CellsTakeTheColourOfTheirRule) {
    const TSettings& s = *Settings();
    // Rows 0, 1 and 2 stand at 11.00, 9.00 and 10.00 against 10.00, so their price and change take
    // rise, fall and flat. The code column keeps ForeColor even on a rising row.
    const CellCase cases[] = {
        {0, "CurrentPrice", &TSettings::rise},   {0, "UpDown", &TSettings::rise},
        {1, "CurrentPrice", &TSettings::fall},   {1, "UpDown", &TSettings::fall},
        {2, "CurrentPrice", &TSettings::flat},   {2, "UpDown", &TSettings::flat},
        {0, "StockCode", &TSettings::ForeColor},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + c.field);
        EXPECT_TRUE(InkedIn(Ink(CellRect(Row(c.row), c.field)), s.*c.colour));
    }
}

TEST_F(GridPaintTest, MarginFlagAndMissingRecord) {
    // The flag is an R drawn at the 10 px left margin. The probe is one R wide, measured with the
    // grid's own font.
    const float rWidth = MeasureTextWidth(TFontTextMeasurer(), TStockGrid::GridFont(*Settings(), false), "R");
    auto flagArea = [&](const TRow* row) {
        return QRect(10, int(RowTop(row)) + 3, int(rWidth), int(RowHeight()) - 3);
    };
    EXPECT_TRUE(InkedIn(Ink(flagArea(Row(0))), Settings()->ForeColor));
    // sh600002 fails the margin hook, so its flag area stays empty.
    EXPECT_TRUE(Ink(flagArea(Row(1))).empty());

    // No record: no text at all, and the fetch list still wants it.
    const TRow* missing = Row(4);
    EXPECT_TRUE(
        Ink(QRect(0, int(RowTop(missing)) + 3, FGrid.WindowSize().width(), int(RowHeight()) - 3)).empty());
    EXPECT_FALSE(missing->UpdatedData);
    EXPECT_TRUE(Row(0)->UpdatedData);
}

// BackAlpha 60 gives the row a visible background. The probe sits 12 px across and one line below
// the row top. It is compared with x = 5 on the same line, which the flash never changes.
TEST_F(GridPaintTest, ChangedPriceFlashesForOnePaint) {
    Settle([](TSettings& s) {
        s.BackAlpha = 60;
        s.Twinkle = true;
    });
    const TRow* row = Row(0); // not the current row: no band over the probe
    const QPoint probe(12, int(RowTop(row)) + 1);
    const QRgb background = Pixel(5, probe.y());
    // The first paint with a price flashes red, the old price being 0.
    EXPECT_GT(qRed(Pixel(probe.x(), probe.y())), 20);
    EXPECT_EQ(qGreen(Pixel(probe.x(), probe.y())), 0);
    EXPECT_GT(qAlpha(Pixel(probe.x(), probe.y())), qAlpha(background));

    // Repainting with the price unchanged gives back the exact background, so the flash lasts one
    // paint.
    FGrid.PaintMap();
    EXPECT_EQ(Pixel(probe.x(), probe.y()), background);

    enum Flash { None, Red, Green };
    // Each price is judged against the one before it. 10.50 after 11.00 falls (green), 10.60 after
    // 10.50 rises (red), and an unreadable price, read as 0, falls (green). Each repeat paints
    // with no change and no flash.
    const struct {
        const char* price;
        Flash flash;
    } steps[] = {{"10.50", Green}, {"10.50", None}, {"10.60", Red},
                 {"10.60", None},  {"-", Green},    {"-", None}}; // unreadable counts as 0
    for (const auto& step : steps) {
        SCOPED_TRACE(step.price);
        SetQuote("sh600001", step.price, "10.00");
        FGrid.PaintMap();
        const QRgb px = Pixel(probe.x(), probe.y());
        if (step.flash == None) {
            EXPECT_EQ(px, background);
            continue;
        }
        // The flash's own channel must exceed 20 and the opposite channel must be exactly 0, so
        // red and green can't be mistaken for each other.
        EXPECT_GT(step.flash == Red ? qRed(px) : qGreen(px), 20);
        EXPECT_EQ(step.flash == Red ? qGreen(px) : qRed(px), 0);
    }
}

// SetUp leaves Twinkle false, so even the first paint with a price leaves the probe equal to the
// background.
TEST_F(GridPaintTest, TwinkleOffNeverFlashes) {
    Settle([](TSettings& s) { s.BackAlpha = 60; });
    const int y = int(RowTop(Row(0))) + 1;
    EXPECT_EQ(Pixel(12, y), Pixel(5, y));
}

TEST_F(GridPaintTest, CurrentRowBand) {
    const TRow* current = FBK->CurRow();
    // Row 4 (sh600009) is current after SetUp, which is why ChangedPriceFlashesForOnePaint probes
    // row 0.
    ASSERT_EQ(current, Row(4));
    const int top = int(RowTop(current));
    const int bottom = top + int(RowHeight()); // exclusive
    // The band runs from the 10 px left margin up to 10 + ColumnsRight, exclusive, over the row's
    // full height.
    const int right = 10 + int(FGrid.Geometry().ColumnsRight);
    // The image is premultiplied, so the expected pixel is too. At alpha 128 each channel is
    // scaled by 128/255, so red 180 becomes about 90.
    const QRgb band = qPremultiply(qRgba(180, 180, 250, 128));
    EXPECT_TRUE(Near(Pixel(10, top), band, 1));
    EXPECT_TRUE(Near(Pixel(right - 1, bottom - 1), band, 1));
    // One pixel outside each edge must be fully transparent, BackAlpha being 0.
    EXPECT_EQ(Pixel(9, top + 1), 0u);
    EXPECT_EQ(Pixel(right, top + 1), 0u);
    EXPECT_EQ(Pixel(12, top - 1), 0u);
    EXPECT_EQ(Pixel(12, bottom), 0u);
}

TEST_F(GridPaintTest, CurrentRowUnderline) {
    // SelTagType 2 draws one opaque line on the row's last pixel line, with nothing on the line
    // above it, the line below it or the top line.
    Settle([](TSettings& s) { s.SelTagType = 2; });
    const int bottom = int(RowTop(FBK->CurRow())) + int(RowHeight());
    EXPECT_EQ(Pixel(12, bottom - 1), qRgba(180, 180, 250, 255));
    EXPECT_EQ(Pixel(12, bottom - 2), 0u);
    EXPECT_EQ(Pixel(12, bottom), 0u);
    EXPECT_EQ(Pixel(12, int(RowTop(FBK->CurRow())) + 1), 0u);
}

TEST_F(GridPaintTest, CurrentRowBold) {
    // Rows 1 and 3 show the same price and change; make row 3 current.
    FModel.SetCurRow(FBK->Row(3));
    Settle([](TSettings& s) { s.SelTagType = 0; });
    const TRow* bold = Row(3);
    const TRow* plain = Row(1);
    // Bold mode draws no band, so the row's top and bottom lines stay transparent.
    EXPECT_EQ(Pixel(12, int(RowTop(bold)) + 1), 0u);
    EXPECT_EQ(Pixel(12, int(RowTop(bold) + RowHeight()) - 1), 0u);
    for (const char* field : {"CurrentPrice", "UpDown"}) {
        SCOPED_TRACE(field);
        // Both rows hold the same text, so only weight differs. Bold must carry over 10% more
        // alpha: a plain weight of 5000 needs more than 5500.
        EXPECT_GT(InkWeight(CellRect(bold, field)), InkWeight(CellRect(plain, field)) * 11 / 10);
    }
}

TEST_F(GridPaintTest, SortArrowOnTheSortedCaption) {
    // Captions sit in the row at y = 10 once the title is shown. Clicking CurrentPrice cycles
    // desc, asc, then unsorted. Only that caption changes, it differs in each sorted state, and
    // the third click restores the plain one.
    FModel.SetShowTitle(true);
    const int rowHeight = int(RowHeight());
    auto caption = [&](const char* field) {
        const TColumnPlace column = Column(field);
        // Whole cell images are compared, so any arrow pixel shows as a difference.
        return FGrid.Image().copy(int(column.Left), 10, int(column.Width), rowHeight);
    };
    const QImage plainPrice = caption("CurrentPrice");
    const QImage plainName = caption("StockName");
    EXPECT_GT(InkWeight(QRect(0, 10, FGrid.WindowSize().width(), rowHeight)), 0);

    FModel.ClickOrderField("CurrentPrice");
    ASSERT_EQ(FModel.OrderType(), "desc");
    const QImage descPrice = caption("CurrentPrice");
    EXPECT_NE(descPrice, plainPrice);
    EXPECT_EQ(caption("StockName"), plainName);

    FModel.ClickOrderField("CurrentPrice");
    ASSERT_EQ(FModel.OrderType(), "asc");
    EXPECT_NE(caption("CurrentPrice"), descPrice);
    EXPECT_NE(caption("CurrentPrice"), plainPrice);

    FModel.ClickOrderField("CurrentPrice");
    EXPECT_EQ(caption("CurrentPrice"), plainPrice);
}

TEST_F(GridPaintTest, SortedRowsArePaintedInPriceOrder) {
    FModel.ClickOrderField("CurrentPrice"); // desc: 11, 10, 9, 9, none
    EXPECT_EQ(Row(0)->StockID(), "sh600001");
    EXPECT_EQ(Row(1)->StockID(), "sh600003");
    // A new price re-sorts at the next paint and the rows move.
    SetQuote("sh600004", "12.00", "10.00");
    FGrid.PaintMap();
    EXPECT_EQ(Row(0)->StockID(), "sh600004");
    // The moved row is painted at the sector's first row position, not where sh600004 stood
    // before.
    EXPECT_EQ(RowTop(Row(0)), FGrid.Geometry().Sector(FBK).RowsTop);
    EXPECT_TRUE(InkedIn(Ink(CellRect(Row(0), "CurrentPrice")), Settings()->rise));
}

TEST_F(GridPaintTest, NothingIsPaintedBeforeDataOrWhileLoading) {
    int pushed = 0;
    FGrid.Actions().Repainted = [&] { ++pushed; };
    const QImage before = FGrid.Image();

    // With DataReady false, neither PaintMap nor ExpandBK pushes a repaint, yet layout still runs.
    // The collapsed sector gives one row between the 10 px top and bottom margins.
    DataReady = false;
    FGrid.PaintMap();
    FModel.ExpandBK(false);
    EXPECT_EQ(pushed, 0);
    EXPECT_EQ(FGrid.WindowSize().height(), 10 + int(RowHeight()) + 10); // laid out all the same

    DataReady = true;
    FModel.SetLoading(true);
    FGrid.PaintMap();
    EXPECT_EQ(pushed, 0);
    FModel.SetLoading(false); // the deferred layout and paint
    EXPECT_GT(pushed, 0);
    // The deferred paint leaves an image sized exactly to the window.
    EXPECT_EQ(FGrid.Image().size(), FGrid.WindowSize());

    pushed = 0;
    // AppClosing also holds back painting. It is reset at once because it is a global the other
    // tests share.
    AppClosing = true;
    FGrid.PaintMap();
    AppClosing = false;
    EXPECT_EQ(pushed, 0);
}

// An image taken from Image() must stay as it was through later paints, while the grid's own image
// goes on changing.
TEST_F(GridPaintTest, AnImageHandedOutIsNeverDrawnOver) {
    const QImage held = FGrid.Image();
    const QImage original = held.copy();
    for (const char* price : {"12.00", "13.00", "14.00"}) {
        SetQuote("sh600001", price, "10.00");
        FGrid.PaintMap();
    }
    EXPECT_EQ(held, original);
    EXPECT_NE(FGrid.Image(), original);
}

// The window draws the last picture at every expose, also after the model
// changed under it without a paint (while loading): the picture holds its
// own copy of what it shows.
TEST_F(GridPaintTest, ThePictureStaysWhenItsRowsAreGone) {
    // A deep copy, so nothing the grid does to its image can reach the reference.
    const QImage painted = FGrid.Image().copy();
    // Loading holds back the relayout and paint the deletion would bring, so DrawPicture must work
    // from what it kept, not from the rows.
    FModel.SetLoading(true);
    ASSERT_TRUE(FModel.DelBK(FBK, false));
    FBK = nullptr;
    QImage redrawn(painted.size(), QImage::Format_ARGB32_Premultiplied);
    redrawn.fill(Qt::transparent);
    {
        // The painter ends at the closing brace, before the image is compared.
        QPainter p(&redrawn);
        FGrid.DrawPicture(p);
    }
    EXPECT_EQ(redrawn, painted);
    // Ending loading lets the deferred layout run with the sector gone.
    FModel.SetLoading(false);
}

// Without quotes, layout alone gives a window size, but Image() stays null.
TEST(GridPaintBeforeLayout, NoImageUntilFirstData) {
    ScopedDataDir dir;
    TStockList quotes;
    TStockGridModel model(quotes);
    TStockGrid grid(model, quotes, std::make_shared<TFakeMeasurer>());
    model.AddBK("A", false);
    grid.SetFontSize();
    EXPECT_FALSE(grid.WindowSize().isEmpty());
    EXPECT_TRUE(grid.Image().isNull());
}

} // namespace
