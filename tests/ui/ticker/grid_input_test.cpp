// Mouse and keys on a real grid widget (offscreen): what becomes current,
// which windows are asked for, and what the keys do to the model.
#include "GridTestSupport.h"

#include "ui/ticker/StockGridView.h"

#include <QTest>
#include <functional>

namespace {

class GridInputTest : public GridTest {
protected:
    // Uses font size 9 and a title row, with five quotes at 10.00 against a close of 9.00. Sector
    // A is expanded with three rows; sector B is collapsed with two.
    void SetUp() override {
        FSettings.Change([](TSettings& s) { s.FontSize = 9; });
        FModel.SetShowTitle(true);
        for (const char* id : {"sh600001", "sh600002", "sh600003", "sz000001", "sz000002"})
            SetQuote(id, "10.00", "9.00");
        FA = AddSector("A", {"sh600001", "sh600002", "sh600003"}, true);
        FB = AddSector("B", {"sz000001", "sz000002"}, false);
        FGrid.SetFontSize();
        TStockGridActions& a = FGrid.Actions();
        // The actions are replaced by loggers, so each test compares FLog with the windows it
        // expects to be asked for.
        a.OpenDetail = [this](const QString& id) { Log("detail " + id); };
        a.OpenChart = [this](const QString& id, const QString& mode) { Log("chart " + id + " " + mode); };
        a.ShowInfo = [this](const QString& text) { Log("info " + text); };
        FView = std::make_unique<TStockGridView>(FGrid);
        FView->show();
        // Events are sent only once the view is exposed; before that, the mouse and key events
        // might not reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FView.get()));
    }
    // The view refers to FGrid, so it is released here, before the fixture's members are
    // destroyed.
    void TearDown() override { FView.reset(); }

    void Log(const QString& line) { FLog << line; }
    QPoint At(const TRow* row) const { return RowPoint(row); }
    // The point is two pixels below the top of the sector's title, at x 40.
    QPoint TitleOf(const TBK* bk) const { return QPoint(40, int(SectorTop(bk)) + 2); }
    // y 12 lies in the title row, which spans 10 to 24 at font size 9.
    QPoint CaptionOf(const char* field) const {
        const TColumnPlace column = Column(field);
        return QPoint(int(column.Left + column.Width / 2), 12);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(FView.get(), b, mods, p);
    }
    // A single click comes first, as it does in a real double-click, so that the current row is
    // set before the double-click arrives.
    void DoubleClick(QPoint p) {
        Click(p);
        QTest::mouseDClick(FView.get(), Qt::LeftButton, {}, p);
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(FView.get(), Qt::Key(key), mods); }
    QStringList Ids(const TBK* bk) const {
        QStringList ids;
        for (const auto& row : bk->Rows())
            ids << row->StockID();
        return ids;
    }

    TBK* FA = nullptr;
    TBK* FB = nullptr;
    std::unique_ptr<TStockGridView> FView;
    QStringList FLog;
};

TEST_F(GridInputTest, ViewFollowsTheLayout) {
    EXPECT_EQ(FView->size(), FGrid.WindowSize());
    FModel.ExpandBK(true);
    EXPECT_EQ(FView->size(), FGrid.WindowSize());
    // Top margin 10, title row 14, two sector titles of 14 each, all five rows of 14, and a bottom
    // margin of 10 give 142.
    EXPECT_EQ(FView->height(), 10 + 14 + 2 * 14 + 5 * 14 + 10);
}

// With no modifier the row only becomes current. Ctrl opens mode T, Shift opens mode D, and Ctrl
// with Shift still gives T.
TEST_F(GridInputTest, ClickMakesCurrentAndModifiersOpenCharts) {
    const struct {
        int row;
        Qt::KeyboardModifiers mods;
        const char* logged;
    } cases[] = {
        {1, Qt::NoModifier, nullptr},
        {2, Qt::ControlModifier, "chart sh600003 T"},
        {0, Qt::ShiftModifier, "chart sh600001 D"},
        {1, Qt::ControlModifier | Qt::ShiftModifier, "chart sh600002 T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        FLog.clear();
        Click(At(FA->Row(c.row)), c.mods);
        EXPECT_EQ(FModel.GetCurBK(), FA);
        EXPECT_EQ(FModel.GetCurStock(), FA->Row(c.row)->StockID());
        EXPECT_EQ(FLog, c.logged ? QStringList{c.logged} : QStringList{});
    }
    // A sector title makes the sector current; the right button changes nothing.
    Click(TitleOf(FB), Qt::ControlModifier);
    EXPECT_EQ(FModel.GetCurBK(), FB);
    EXPECT_EQ(FLog.size(), 1);
    Click(At(FA->Row(0)), {}, Qt::RightButton);
    EXPECT_EQ(FModel.GetCurBK(), FB);
}

TEST_F(GridInputTest, DoubleClickOnCaptionsDrivesTheSortCycle) {
    // Each double-click on the same caption steps through descending, ascending, unsorted and back
    // to descending. A new field starts at descending.
    const char* expected[] = {"desc", "asc", "", "desc"};
    for (const char* type : expected) {
        DoubleClick(CaptionOf("CurrentPrice"));
        EXPECT_EQ(FModel.OrderField(), "CurrentPrice");
        EXPECT_EQ(FModel.OrderType(), type);
    }
    DoubleClick(CaptionOf("UpDown"));
    EXPECT_EQ(FModel.OrderField(), "UpDown");
    EXPECT_EQ(FModel.OrderType(), "desc");
    // The title row ends a double-click even where no caption is.
    DoubleClick(QPoint(3, 12));
    EXPECT_EQ(FModel.OrderField(), "UpDown");
    EXPECT_TRUE(FLog.isEmpty());
}

TEST_F(GridInputTest, DoubleClickOnSectorTitleTogglesIt) {
    const int collapsedHeight = FView->height();
    DoubleClick(TitleOf(FB));
    EXPECT_TRUE(FB->Expand());
    // Expanding B adds its two rows of 14 pixels.
    EXPECT_EQ(FView->height(), collapsedHeight + 2 * 14);
    DoubleClick(TitleOf(FA));
    EXPECT_FALSE(FA->Expand());
    DoubleClick(TitleOf(FA));
    EXPECT_TRUE(FA->Expand());
    EXPECT_TRUE(FLog.isEmpty());
}

TEST_F(GridInputTest, DoubleClickOnRowOpensDetail) {
    DoubleClick(At(FA->Row(1)));
    EXPECT_EQ(FLog, QStringList{"detail sh600002"});

    // Without title row and sector titles rows still answer; the top margin does not.
    FModel.SetShowTitle(false);
    FModel.SetShowBKTitle(false);
    ASSERT_EQ(RowTop(FA->Row(0)), 10);
    FLog.clear();
    // With both title kinds hidden, rows start at the 10-pixel margin: y 5 hits nothing, and y 10
    // hits the first row of A.
    DoubleClick(QPoint(30, 5));
    EXPECT_TRUE(FLog.isEmpty());
    DoubleClick(QPoint(30, 10));
    EXPECT_EQ(FLog, QStringList{"detail sh600001"});
}

TEST_F(GridInputTest, CtrlArrowsMoveRowsAndShiftArrowsMoveSectors) {
    Click(At(FA->Row(0)));
    // Ctrl+Down swaps the current row with the one below it, and Ctrl+Up swaps it back.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Ids(FA), (QStringList{"sh600002", "sh600001", "sh600003"}));
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Ids(FA), (QStringList{"sh600001", "sh600002", "sh600003"}));

    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(FModel.BK(0), FB);
    EXPECT_EQ(FModel.BK(1), FA);
    // Collapsed, B takes only its 14-pixel title, so A's title starts 14 below B's.
    EXPECT_EQ(SectorTop(FA), SectorTop(FB) + 14); // B collapsed above A now
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(FModel.BK(0), FA);
    EXPECT_EQ(Ids(FA), (QStringList{"sh600001", "sh600002", "sh600003"}));

    // A column sort refuses manual moves and says so.
    FModel.ClickOrderField("StockCode");
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(FLog, QStringList{"info " + TStockGridModel::MoveRefusedWhileSortedText()});
}

TEST_F(GridInputTest, ArrowsWalkRows) {
    // Starting on row 1, Down reaches row 2. Up twice reaches row 0.
    Click(At(FA->Row(1)));
    Key(Qt::Key_Down);
    EXPECT_EQ(FModel.GetCurStock(), "sh600003");
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(FModel.GetCurStock(), "sh600001");
}

TEST_F(GridInputTest, EscapeAndMiddleButtonHide) {
    // Escape hides the view. A middle click on a row hides it again after it is shown.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(FView->isVisible());
    FView->show();
    Click(At(FA->Row(0)), {}, Qt::MiddleButton);
    EXPECT_FALSE(FView->isVisible());
}

} // namespace
