// The board table: layout, reloads, current row, scrolling, titles, input and
// the colours it paints, on a plain form with a fixed text measurer.

#include "BoardsTestSupport.h"
#include "core/boards/BoardColumns.h"
#include "core/boards/DataRec.h"
#include "core/boards/UnusualColumns.h"
#include "support/TestSupport.h"
#include "ui/boards/QuillGrid.h"

#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Every colour is set fully opaque and distinct. Text and titles are grey 0x808080, rise is red,
// fall is blue, flat is green and the selection is yellow, so the colour tests can look for exact
// values.
class QuillGridTest : public ::testing::Test {
protected:
    QuillGridTest() {
        FSettings.Change([](TSettings& s) {
            s.ForeAlpha = 255;
            s.PlusAlpha = 255;
            s.ForeColor = 0xff808080;
            s.TitleFontColor = 0xff808080;
            s.rise = 0xffff0000;
            s.fall = 0xff0000ff;
            s.flat = 0xff00ff00;
            s.SelTagColor = 0xffffff00;
            s.SelTagType = 1;
        });
    }
    // A table of `rows` members, `height` pixels high, with the members window's columns.
    std::unique_ptr<TQuillGrid> Table(int rows, int height = 400, bool transparent = true) {
        // The data is filled before the grid is built because the grid reads FData through its
        // pointer. SetLoading(true) holds back layout while columns are added, and RefleshRows
        // then PaintMap build the rows and the bitmap.
        Fill(rows);
        auto grid = std::make_unique<TQuillGrid>(&FForm, &FData, 0, 0, 300, height, transparent, &FMeasurer);
        grid->SetLoading(true);
        for (const TBoardColumn& c : BKStockColumns(false))
            grid->AddColumn(c);
        grid->SetLoading(false);
        grid->RefleshRows();
        grid->PaintMap(false);
        return grid;
    }
    void Fill(int rows) {
        FData.DelAll();
        // Ids are padded to six digits, so i = 3 gives "sz000003", whose StockCode is "000003".
        for (int i = 0; i < rows; ++i)
            FData.Add(Member(QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("名称%1").arg(i)));
    }
    static QPointF RowCentre(const TQuillGrid& grid, int i) {
        const quill::TRow* row = grid.RowLst().At(i);
        // x = 40 falls inside the first columns, and y is the row's vertical middle.
        return {40, row->FTop + row->FHight / 2};
    }

    ScopedSettings FSettings;
    TFixedMeasurer FMeasurer;
    QWidget FForm;
    TDataLst FData;
};

TEST_F(QuillGridTest, LayoutFollowsTheMeasuredRowAndColumns) {
    std::vector<std::pair<int, int>> sizes;
    Fill(3);
    TQuillGrid grid(&FForm, &FData, 0, 0, 300, 200, true, &FMeasurer);
    grid.NeedSizeChange = [&](int w, int h) { sizes.emplace_back(w, h); };
    // The row height is the measurer's 15.6 plus 1.
    EXPECT_FLOAT_EQ(grid.RowHeight(), 16.6f);
    grid.AddField("StockCode", "代码", 6, "N", TColorType::cltypTxt, TBoardAlign::Near, false, "", true,
                  false);
    grid.AddField("Hidden", "隐", 9, "N", TColorType::cltypTxt, TBoardAlign::Near, false, "", false, false);
    grid.AddField("StockName", "名称", 4, "C", TColorType::cltypTxt, TBoardAlign::Near, false, "", true,
                  false);
    grid.AddField("Other", "W", 2, "X", TColorType::cltypTxt, TBoardAlign::Near, false, "", true, false);
    const auto& fields = grid.FieldList();
    // A width is the character count times 7.4, or 12.4 for the "C" type, rounded, plus 2. For
    // example, 6 × 7.4 = 44.4 gives 46, 9 × 7.4 = 66.6 gives 69, 4 × 12.4 = 49.6 gives 52, and 2 ×
    // 7.4 = 14.8 gives 17.
    const float widths[] = {std::round(6 * 7.4f) + 2, std::round(9 * 7.4f) + 2, std::round(4 * 12.4f) + 2,
                            std::round(2 * 7.4f) + 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(fields.At(i)->FWidth, widths[i]) << i;
    EXPECT_FLOAT_EQ(fields.At(0)->FLeft, 10);
    EXPECT_FLOAT_EQ(fields.At(2)->FLeft, 10 + widths[0]) << "a hidden column takes no room";
    EXPECT_FLOAT_EQ(fields.At(3)->FLeft, 10 + widths[0] + widths[2]);
    // The needed width counts only visible columns plus 30: 46 + 52 + 17 + 30 = 145.
    const int needWidth = int(std::lround(widths[0] + widths[2] + widths[3] + 30));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().first, needWidth);
    grid.RefleshRows();
    // The height is a 10 margin, a 16.6 title row, 3 rows of 16.6 and a 10 margin, which is 86.4
    // and rounds to 86.
    EXPECT_EQ(grid.NeedSize(), QSize(needWidth, int(std::lround(10 + 16.6 + 3 * 16.6 + 10))));
    grid.SetShowMainTitle(true);
    // Showing the main title adds a 15.6 line, 1 and a further 10: 15.6 + 1 + 10 + 10 + 16.6 +
    // 49.8 + 10 = 113.
    EXPECT_EQ(sizes.back().second, int(std::lround(15.6 + 1 + 10 + 10 + 16.6 + 3 * 16.6 + 10)));
    // Here the column title row counts as 17 rather than the 16.6 of RowHeight, so the rows begin
    // at 53.6.
    EXPECT_FLOAT_EQ(grid.RowLst().Top(), 15.6f + 1 + 10 + 10 + 17);
}

TEST_F(QuillGridTest, ReloadKeepsTheCurrentRowByPlace) {
    struct Case {
        int before, current, after, expected;
    } cases[] = {{10, 3, 10, 3}, {10, 3, 5, 3}, {10, 3, 3, 2}, {10, 3, 0, -1}, {0, -1, 6, 5}};
    for (const Case& c : cases) {
        auto grid = Table(c.before);
        if (c.current >= 0)
            grid->RowLst().At(c.current)->SetCurRow();
        Fill(c.after);
        grid->RefleshRows();
        EXPECT_EQ(grid->RowLst().CurIndex(), c.expected) << c.before << "->" << c.after;
        EXPECT_EQ(grid->RowCount(), c.after);
    }
}

// Two records with the same id make two rows, and CurRecord follows the row rather than a lookup
// by id.
TEST_F(QuillGridTest, DuplicateIdsStayTwoRowsWithTheirOwnRecords) {
    auto grid = Table(0);
    FData.Add(Member(QStringLiteral("sz000002"), QStringLiteral("甲")));
    FData.Add(Member(QStringLiteral("sz000002"), QStringLiteral("乙")));
    grid->RefleshRows();
    ASSERT_EQ(grid->RowCount(), 2);
    grid->RowLst().At(0)->SetCurRow();
    EXPECT_EQ(grid->CurRecord()->Value(QStringLiteral("StockName")), QStringLiteral("甲"));
    grid->RowLst().At(1)->SetCurRow();
    EXPECT_EQ(grid->CurRecord()->Value(QStringLiteral("StockName")), QStringLiteral("乙"));
}

TEST_F(QuillGridTest, WheelScrollsByRowsAndCtrlByPagesWithinBounds) {
    auto grid = Table(100, 400);
    const int shown = grid->ShowRows();
    ASSERT_GT(shown, 5);
    ASSERT_LT(shown, 100);
    struct Step {
        Qt::KeyboardModifiers mods;
        int delta;
        int expected;
    } steps[] = {
        {Qt::NoModifier, 120, 0},      {Qt::NoModifier, -120, 1},     {Qt::ControlModifier, -120, 1 + shown},
        {Qt::ControlModifier, 120, 1}, {Qt::ControlModifier, 120, 0}, {Qt::ControlModifier, -1200, shown},
    };
    for (const Step& s : steps) {
        grid->MouseWheel(s.mods, s.delta);
        EXPECT_EQ(grid->StartPos(), s.expected);
    }
    // Twenty pages overshoot the 100 rows, and the start stops at 100 minus ShowRows.
    for (int i = 0; i < 20; ++i)
        grid->MouseWheel(Qt::ControlModifier, -120);
    EXPECT_EQ(grid->StartPos(), 100 - grid->ShowRows()) << "the last page ends at the last row";
    // A reload to a short list brings the first shown row back, so rows are painted.
    Fill(10);
    grid->RefleshRows();
    grid->PaintMap(false);
    EXPECT_EQ(grid->StartPos(), 0);
    EXPECT_EQ(grid->ShowRows(), 10);
}

TEST_F(QuillGridTest, SortRulesGoToSortableColumnsOnlyAndClearTheOthers) {
    auto grid = Table(3);
    auto& fields = grid->FieldList();
    quill::TField* updown = fields.Find(QStringLiteral("UpDown"));
    quill::TField* price = fields.Find(QStringLiteral("CurPrice"));
    quill::TField* name = fields.Find(QStringLiteral("StockName"));
    // The band from y 8 to 27 covers the column title row of a table without a main title, whose
    // titles sit at 10 plus half a row.
    const QRect titles(0, 8, 300, 20);
    const QImage plain = grid->Bitmap().copy(titles);
    updown->SetSortRule(QStringLiteral("1"));
    grid->PaintMap(false);
    const QImage down = grid->Bitmap().copy(titles);
    updown->SetSortRule(QStringLiteral("-1"));
    grid->PaintMap(false);
    const QImage up = grid->Bitmap().copy(titles);
    EXPECT_NE(plain, down);
    EXPECT_NE(down, up);
    price->SetSortRule(QStringLiteral("1"));
    // Giving a rule to the price column clears UpDown's rule, so at most one of these columns
    // holds a rule after each call.
    EXPECT_EQ(updown->SortRule(), QString());
    EXPECT_EQ(price->SortRule(), QStringLiteral("1"));
    name->SetSortRule(QStringLiteral("1"));
    EXPECT_EQ(name->SortRule(), QString()) << "a column that is not sortable takes no rule";
    // The refused rule also leaves the price column's rule in place.
    EXPECT_EQ(price->SortRule(), QStringLiteral("1"));
}

// Rule "1" (largest first) paints "↓" before the caption, "-1" (smallest
// first) "↑": the title reads exactly as a caption written with that arrow.
TEST_F(QuillGridTest, SortArrowsReadDownForLargestFirstAndUpForSmallestFirst) {
    struct Case {
        const char* rule;
        const char* shown;
    } cases[] = {{"1", "↓涨跌幅"}, {"-1", "↑涨跌幅"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto sorted = Table(3);
        sorted->FieldList().Find(QStringLiteral("UpDown"))->SetSortRule(QLatin1String(c.rule));
        sorted->PaintMap(false);

        // The same table whose caption carries the arrow and takes no rule.
        // The column is right-aligned, so the space before an unsorted
        // caption paints nothing.
        std::vector<TBoardColumn> columns = BKStockColumns(false);
        for (TBoardColumn& column : columns)
            if (column.Code == QLatin1String("UpDown")) {
                column.Caption = QString::fromUtf8(c.shown);
                // With Sort off, the written table cannot take a rule, so its title is only the
                // caption that already carries the arrow.
                column.Sort = false;
            }
        TQuillGrid written(&FForm, &FData, 0, 0, 300, 400, true, &FMeasurer);
        written.SetLoading(true);
        for (const TBoardColumn& column : columns)
            written.AddColumn(column);
        written.SetLoading(false);
        written.RefleshRows();
        written.PaintMap(false);

        const quill::TField* f = sorted->FieldList().Find(QStringLiteral("UpDown"));
        // The cell spans the column from the top of the bitmap down to the first row, which is the
        // whole title area above the rows.
        const QRect cell(int(f->FLeft), 0, int(f->FWidth), int(sorted->RowLst().Top()));
        EXPECT_EQ(sorted->Bitmap().copy(cell), written.Bitmap().copy(cell));
        EXPECT_EQ(f->TitleText(), QString::fromUtf8(c.shown));
    }
}

TEST_F(QuillGridTest, TitleClicksComeFromBothButtonsRowsOnlyFromTheLeft) {
    auto grid = Table(5);
    std::vector<QString> clicked;
    grid->OnTitleClick = [&](quill::TField* f) { clicked.push_back(f->Code()); };
    const quill::TField* price = grid->FieldList().Find(QStringLiteral("CurPrice"));
    // y is 10 plus half a row, which places the point in the column title row.
    const QPointF title(price->FLeft + 3, 10 + grid->RowHeight() / 2);
    grid->MouseDown(Qt::LeftButton, {}, title);
    grid->MouseDown(Qt::RightButton, {}, title);
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("CurPrice"), QStringLiteral("CurPrice")}));
    // A right click on a row leaves the current row where the reload put it, at the last of the
    // five rows.
    grid->MouseDown(Qt::RightButton, {}, RowCentre(*grid, 1));
    EXPECT_EQ(grid->RowLst().CurIndex(), 4);
    grid->MouseDown(Qt::LeftButton, {}, RowCentre(*grid, 1));
    EXPECT_EQ(grid->RowLst().CurIndex(), 1);
    quill::TRow* doubled = nullptr;
    grid->OnRowDoubleClick = [&](quill::TRow* row) { doubled = row; };
    grid->DblClick(RowCentre(*grid, 2));
    EXPECT_EQ(doubled, grid->RowLst().At(2));
}

TEST_F(QuillGridTest, UpAndDownKeysOfTheFormMoveTheCurrentRowWithinTheList) {
    auto grid = Table(3);
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1}};
    for (const auto& [key, expected] : keys) {
        QTest::keyClick(&FForm, key);
        EXPECT_EQ(grid->RowLst().CurIndex(), expected);
    }
}

TEST_F(QuillGridTest, CurrentRowMarkerFollowsSelTagType) {
    struct Case {
        int type;
        bool band, line;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}};
    for (const Case& c : cases) {
        FSettings.Change([&](TSettings& s) { s.SelTagType = c.type; });
        auto grid = Table(3);
        grid->RowLst().At(1)->SetCurRow();
        grid->PaintMap(false);
        const quill::TRow* row = grid->RowLst().At(1);
        const int top = int(std::ceil(row->FTop));
        const int lineY = int(row->FTop + grid->RowHeight() - 1);
        // Column gaps at the far right of the band hold no text.
        const int x = int(10 + grid->FieldList().FWidth - 3);
        EXPECT_EQ(ShowsColour(grid->Bitmap(), QRect(x, top + 2, 1, 3), 0xffff00, 10), c.band) << c.type;
        EXPECT_EQ(ShowsColour(grid->Bitmap(), QRect(x, lineY, 1, 1), 0xffff00, 10), c.line) << c.type;
    }
}

TEST_F(QuillGridTest, CellColoursFollowTheColumnRules) {
    struct Case {
        const char* code;
        const char *updown, *price, *last;
        const char* colorField;
        QRgb expected;
    } cases[] = {
        {"UpDown", "1.50%", "", "", "", 0xff0000},
        {"UpDown", "-0.20%", "", "", "", 0x0000ff},
        {"UpDown", "abc", "", "", "", 0x00ff00},
        {"CurPrice", "", "10.5", "9.8", "", 0xff0000},
        {"CurPrice", "", "9.5", "9.8", "", 0x0000ff},
        {"CurPrice", "", "9.5", "", "", 0x808080},
        {"StockCode", "", "", "", "", 0x808080},
        {"StockCode", "-1", "", "", "UpDown", 0x0000ff},
        // A suspended member's "-" is no value: neither flat nor below the close.
        {"UpDown", "-", "", "", "", 0x808080},
        {"CurPrice", "", "-", "9.8", "", 0x808080},
    };
    for (const Case& c : cases) {
        auto grid = Table(0);
        FData.Add(Member(QStringLiteral("sz000001"), QStringLiteral("甲"), QLatin1String(c.updown),
                         QLatin1String(c.price), QLatin1String(c.last)));
        grid->SetColorField(QLatin1String(c.colorField));
        grid->RefleshRows();
        // The marker is off for this paint so no band covers the cell, and it is set back to 1
        // after the checks.
        FSettings.Change([](TSettings& s) { s.SelTagType = 0; });
        grid->PaintMap(false);
        const quill::TField* f = grid->FieldList().Find(QLatin1String(c.code));
        const quill::TRow* row = grid->RowLst().At(0);
        const QRect cell(int(f->FLeft), int(row->FTop), int(f->FWidth), int(grid->RowHeight()));
        // The cell must show exactly the expected colour of the four, and none of the other three.
        for (QRgb colour : {0xff0000u, 0x0000ffu, 0x00ff00u, 0x808080u})
            EXPECT_EQ(ShowsColour(grid->Bitmap(), cell, colour), colour == c.expected)
                << c.code << " " << c.updown << c.price << " " << std::hex << colour;
        FSettings.Change([](TSettings& s) { s.SelTagType = 1; });
    }
}

TEST_F(QuillGridTest, BorderChangesOnlyWithTheSize) {
    auto grid = Table(3, 200);
    grid->SetBorderRec(QRect(40, 50, 300, 200));
    // Only the width and height are compared: the same size at a new place leaves the old
    // rectangle.
    EXPECT_EQ(grid->BorderRec(), QRect(0, 0, 300, 200)) << "a move alone is ignored";
    grid->SetBorderRec(QRect(40, 50, 10, 5));
    // The size has a floor of 20 wide and a row plus 20 high: 16.6 + 20 = 36.6, which rounds up to
    // 37. The bitmap is resized to match.
    EXPECT_EQ(grid->BorderRec(), QRect(40, 50, 20, int(std::ceil(grid->RowHeight() + 20))));
    EXPECT_EQ(grid->Bitmap().size(), QSize(20, int(std::ceil(grid->RowHeight() + 20))));
}

} // namespace

namespace {

TEST_F(QuillGridTest, TablesOnOneFormAllTakeItsKeys) {
    auto first = Table(3);
    TDataLst otherData;
    for (int i = 0; i < 4; ++i)
        otherData.Add(Member(QStringLiteral("sh60000%1").arg(i), QStringLiteral("乙")));
    TQuillGrid second(&FForm, &otherData, 0, 300, 300, 200, true, &FMeasurer);
    second.AddColumn(BKStockColumns(false)[1]);
    second.RefleshRows();
    // One key on the shared form moves both tables: the first from row 2 to 1, and the second,
    // with four rows and one column, from 3 to 2.
    QTest::keyClick(&FForm, Qt::Key_Up);
    EXPECT_EQ(first->RowLst().CurIndex(), 1);
    EXPECT_EQ(second.RowLst().CurIndex(), 2);
}

TEST_F(QuillGridTest, CustomDrawnRowsTakeTheHeightTheirPainterUsed) {
    auto grid = Table(3);
    std::vector<QRectF> rects;
    grid->SetCustomDraw(true);
    grid->OnCustomPaint = [&](TQuillGrid*, QPainter&, const TDataRec* rec, const QRectF& r, bool, int& h) {
        rects.push_back(r);
        // The painter's h sets the row height. Ids ending in 1 get 40 and the others 25, so the
        // rows get 25, 40 and 25, and row 2 starts 25 + 40 = 65 below the first row's top.
        h = rec->id.endsWith(QLatin1Char('1')) ? 40 : 25;
    };
    grid->PaintMap(false);
    const int visibleColumns = 5;
    // The painter is called once per visible column of each row, 5 × 3 times. The first rect
    // starts at the left margin and spans the full column width.
    ASSERT_EQ(int(rects.size()), 3 * visibleColumns);
    EXPECT_FLOAT_EQ(rects.front().x(), 10);
    EXPECT_FLOAT_EQ(rects.front().width(), grid->FieldList().FWidth);
    EXPECT_FLOAT_EQ(grid->RowLst().At(0)->FHight, 25);
    EXPECT_FLOAT_EQ(grid->RowLst().At(1)->FHight, 40);
    EXPECT_FLOAT_EQ(grid->RowLst().At(2)->FTop, grid->RowLst().Top() + 65);
}

TEST_F(QuillGridTest, RowsWhoseRecordIsGoneTakeNoRoom) {
    auto grid = Table(3);
    TDataLst shorter;
    shorter.Add(Member(QStringLiteral("sz000000"), QStringLiteral("名称0")));
    shorter.Add(Member(QStringLiteral("sz000002"), QStringLiteral("名称2")));
    FData.Swap(shorter); // swapped without a reload: row 1 has no record now
    grid->PaintMap(false);
    // Row 1's id, sz000001, is missing from the swapped list while row 2's sz000002 is present, so
    // rows find their records by something other than position.
    EXPECT_FLOAT_EQ(grid->RowLst().At(1)->FHight, 0);
    EXPECT_FLOAT_EQ(grid->RowLst().At(2)->FTop, grid->RowLst().At(1)->FTop);
}

TEST_F(QuillGridTest, ScrollMarksOnlyWhenRowsDoNotFit) {
    struct Case {
        int rows;
        bool marks;
    } cases[] = {{100, true}, {3, false}};
    for (const Case& c : cases) {
        auto grid = Table(c.rows, 300);
        grid->RefleshRows(); // the needed width is known now
        grid->PaintMap(false);
        const int r = grid->NeedSize().width() + 1;
        const int top = int(grid->RowLst().At(0)->FTop);
        // The marks are looked for in a 10 by 8 box that ends 10 pixels inside the needed width,
        // at the first row. There are 100 rows in 300 pixels, so they do not fit, while three rows
        // do.
        EXPECT_EQ(ShowsColour(grid->Bitmap(), QRect(r - 19, top, 10, 8), 0x808080), c.marks) << c.rows;
    }
}

// The first and last pixel rows that differ from the picture's corner.
std::pair<int, int> InkRows(const QImage& image) {
    // The corner pixel is taken as the background. Each pixel row stops at its first differing
    // pixel, and top is set only once.
    const QRgb back = image.pixel(0, 0);
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// A main title longer than the table is wide (a long sector name, the
// movement window's failure line) takes the lines it is painted on, with
// the fonts themselves and at every font size, and the column titles and
// rows begin below them.
TEST_F(QuillGridTest, AWrappedMainTitleEndsAboveTheColumnTitles) {
    struct Case {
        std::vector<TBoardColumn> columns;
        QString title;
    } cases[] = {
        {BKStockColumns(false), QStringLiteral("中证全指半导体产品与设备指数成份股及其上下游产业链概念板块")},
        {BKStockColumns(false), QStringLiteral("短名")},
        {UnusualColumns(false), QStringLiteral("09:31:07 刷新失败，显示的是上次的数据")},
    };
    FData.DelAll();
    for (const Case& c : cases)
        for (const int size : {9, 15, 20, 25}) {
            SCOPED_TRACE(c.title.toStdString() + " at size " + std::to_string(size));
            // No measurer is passed, so the grid measures with the real fonts.
            TQuillGrid grid(&FForm, &FData, 0, 0, 300, 900, false);
            grid.SetLoading(true);
            for (const TBoardColumn& column : c.columns)
                grid.AddColumn(column);
            grid.SetLoading(false);
            grid.SetFontSize(size);
            grid.SetShowTitle(false);
            grid.SetShowMainTitle(true);
            grid.SetMainTitle(c.title);
            // The border is set to exactly the needed width, so a title wider than the columns has
            // to wrap.
            grid.SetBorderRec(QRect(0, 0, grid.NeedSize().width(), 900));
            grid.PaintMap(false);
            const auto [top, bottom] = InkRows(grid.Bitmap());
            // 10 is the top margin.
            ASSERT_GE(top, 10) << "the title starts in its band";
            EXPECT_LT(bottom, grid.RowLst().Top()) << "the title ends above what follows it";
        }
}

} // namespace
