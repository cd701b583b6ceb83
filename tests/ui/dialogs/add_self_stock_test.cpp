// "添加自选股" driven as a user would: type, wait for the search, pick, add.
#include "DialogTestSupport.h"

#include "core/grid/StockGridModel.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/StockRec.h"
#include "core/search/SearchLines.h"
#include "core/search/StockSearch.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"
#include "ui/base/Openers.h"
#include "ui/ticker/AddSelfStock.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects the sector's stock IDs in row order, so a whole sector compares against one list and a
// duplicate row shows up.
QStringList RowIds(const TBK* bk) {
    QStringList ids;
    for (const auto& row : bk->Rows())
        ids.append(row->StockID());
    return ids;
}

// The simulated market, running before the dialog fetches its local table.
struct RunningSim {
    // The server starts in the constructor body; FSim is declared before FSearch and FDialog, so
    // it is already running when either is built.
    RunningSim() { Server.start(); }
    MarketSimServer Server;
};

class AddSelfStockTest : public ::testing::Test {
protected:
    AddSelfStockTest() {
        PoolStocks().Clear();
        FGrid.AddBK(QStringLiteral("我的板块"), true);
        FGrid.AddBK(QStringLiteral("自选"), true); // the current sector
        // A 5 ms delay lets the timed search start almost at once after typing.
        FDialog.SetSearchDelay(5);
        FDialog.show();
        FDialog.activateWindow();
        // Waits, up to 10 s, for the dialog's local table to fill from the simulated market; the
        // star-market test reads from that table.
        SpinUntil([&] { return FDialog.Search().LocalTable().rowCount() > 0; });
    }
    ~AddSelfStockTest() override {
        // Hides first, then waits for searches still running, so none completes against a dialog
        // or server that is already destroyed.
        FDialog.hide();
        TStockSearch::WaitForSearches(10000);
    }
    // Types the text and waits for the search it starts.
    bool TypeAndWait(const char* text) {
        // The generation read before typing must be passed and the cleared list must refill, so a
        // result left over from an earlier search cannot satisfy the wait.
        const quint64 before = FDialog.Search().Generation();
        FDialog.ListBox1->clear();
        QTest::keyClicks(FDialog.Edit1, QString::fromUtf8(text));
        return SpinUntil(
            [&] { return FDialog.Search().Generation() > before && FDialog.ListBox1->count() > 0; });
    }
    QString LineId(int row) const { return StockIDOfLine(FDialog.ListBox1->item(row)->text()); }

    ScopedDataDir FDir;
    TStockList FQuotes;
    // Members are built in declaration order and destroyed in reverse, so FQuotes outlives FGrid,
    // and FSim outlives the search and dialog that use its address.
    TStockGridModel FGrid{FQuotes};
    RunningSim FSim;
    TStockSearch FSearch{nullptr, [this] { return FSim.Server.baseUrl(); }};
    TFAddSelfStock FDialog{[this] { return &FGrid; }, &FSearch};
};

TEST_F(AddSelfStockTest, TypingSearchesOnceAndAddingTwiceAddsOnce) {
    ASSERT_TRUE(TypeAndWait("600030"));
    EXPECT_EQ(LineId(0), QStringLiteral("SH600030"));
    EXPECT_TRUE(
        FDialog.ListBox1->item(0)->text().startsWith(QStringLiteral("上海 600030    ---   中信证券")));
    // The same text does not search again.
    const quint64 generation = FDialog.Search().Generation();
    // Restarting the timer with the same text and waiting until it stops lets its timeout run
    // once; the generation must not change.
    FDialog.Timer1->start();
    ASSERT_TRUE(SpinUntil([&] { return !FDialog.Timer1->isActive(); }));
    EXPECT_EQ(FDialog.Search().Generation(), generation);

    FDialog.ListBox1->setCurrentRow(0);
    FDialog.btnAdd->click();
    // Releasing F10 on the edit is a second add of the same line; the sector must still hold
    // SH600030 only once.
    QTest::keyRelease(FDialog.Edit1, Qt::Key_F10);
    EXPECT_EQ(RowIds(FGrid.GetCurBK()), QStringList({"SH600030"}));
    EXPECT_EQ(FGrid.GetCurBKName(), QStringLiteral("自选"));
    EXPECT_EQ(FDialog.focusWidget(), FDialog.Edit1);
}

TEST_F(AddSelfStockTest, StarMarketStocksComeFromTheLocalTable) {
    ASSERT_TRUE(TypeAndWait("688008"));
    ASSERT_EQ(FDialog.ListBox1->count(), 1);
    EXPECT_EQ(LineId(0), QStringLiteral("SH688008"));
    EXPECT_TRUE(FDialog.ListBox1->item(0)->text().contains(QStringLiteral("澜起科技")));
}

TEST_F(AddSelfStockTest, AFuturesContractIsListedWithoutASearch) {
    // TypeAndWait is not used here: the futures line appears with no search running, as the
    // RunningSearches check confirms.
    QTest::keyClicks(FDialog.Edit1, QStringLiteral("if2012"));
    ASSERT_TRUE(SpinUntil([&] { return FDialog.ListBox1->count() == 1; }));
    EXPECT_EQ(LineId(0), QStringLiteral("IF20121"));
    EXPECT_EQ(TStockSearch::RunningSearches(), 0);
    FDialog.ListBox1->setCurrentRow(0);
    QTest::keyClick(FDialog.Edit1, Qt::Key_F12);
    EXPECT_EQ(RowIds(FGrid.GetCurBK()), QStringList({"IF20121"}));
}

TEST_F(AddSelfStockTest, KeysMoveBetweenEditAndListAndAddFromTheList) {
    ASSERT_TRUE(TypeAndWait("zxzq"));
    ASSERT_GE(FDialog.ListBox1->count(), 1);
    // Down from the edit moves focus into the list and selects row 0; Return there adds that line
    // and hands focus back to the edit.
    QTest::keyClick(FDialog.Edit1, Qt::Key_Down);
    EXPECT_EQ(FDialog.ListBox1->currentRow(), 0);
    EXPECT_EQ(FDialog.focusWidget(), FDialog.ListBox1);
    QTest::keyClick(FDialog.ListBox1, Qt::Key_Return);
    EXPECT_EQ(RowIds(FGrid.GetCurBK()), QStringList({"SH600030"}));
    EXPECT_EQ(FDialog.focusWidget(), FDialog.Edit1);

    QTest::keyClick(FDialog.Edit1, Qt::Key_Down);
    // Up on row 0 returns to the edit with the cursor at the end of its text.
    QTest::keyClick(FDialog.ListBox1, Qt::Key_Up);
    EXPECT_EQ(FDialog.focusWidget(), FDialog.Edit1);
    EXPECT_EQ(FDialog.Edit1->cursorPosition(), FDialog.Edit1->text().size());

    // A double-click adds too; the grid keeps one row per security.
    const QRect first = FDialog.ListBox1->visualItemRect(FDialog.ListBox1->item(0));
    QTest::mouseDClick(FDialog.ListBox1->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(RowIds(FGrid.GetCurBK()), QStringList({"SH600030"}));
}

TEST_F(AddSelfStockTest, EnterSearchesAtOnceAndKeepsTheSelection) {
    // With a 60 s delay the timer cannot fire during the test, so any search seen here comes from
    // Return.
    FDialog.SetSearchDelay(60000);
    FDialog.Edit1->setText(QStringLiteral("银行"));
    const quint64 before = FDialog.Search().Generation();
    QTest::keyClick(FDialog.Edit1, Qt::Key_Return);
    // Return bumps the generation immediately, before any event is processed.
    EXPECT_EQ(FDialog.Search().Generation(), before + 1);
    ASSERT_TRUE(SpinUntil([&] { return FDialog.ListBox1->count() > 2; }));
    FDialog.ListBox1->setCurrentRow(2);
    // A second Return searches again; the selected row 2 must still be current after the new
    // results arrive.
    QTest::keyClick(FDialog.Edit1, Qt::Key_Return);
    ASSERT_TRUE(TStockSearch::WaitForSearches(10000));
    ASSERT_TRUE(SpinUntil([&] { return FDialog.ListBox1->count() > 2; }));
    // Lets updates queued after the list refill run before the selection is checked.
    QApplication::processEvents();
    EXPECT_EQ(FDialog.ListBox1->currentRow(), 2);
}

TEST_F(AddSelfStockTest, EscapeAndTheMenuHideAndShowingClearsTheText) {
    QTest::keyClicks(FDialog.Edit1, QStringLiteral("abc"));
    QTest::keyClick(FDialog.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(FDialog.isVisible());
    EXPECT_FALSE(FDialog.Timer1->isActive());
    // Toggle shows the hidden dialog again, with the edit emptied.
    FDialog.Toggle();
    EXPECT_TRUE(FDialog.isVisible());
    EXPECT_EQ(FDialog.Edit1->text(), QString());
    // Only the entries whose windows exist are offered.
    ASSERT_EQ(FDialog.popList->actions().size(), 1);
    FDialog.popClose->trigger();
    EXPECT_FALSE(FDialog.isVisible());
}

// The list's menu offers the survey and related stocks of the selected
// line, first and in that order, while their windows exist.
TEST_F(AddSelfStockTest, TheListMenuOpensTheSurveyAndRelatedStocksOfTheSelectedLine) {
    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowStockSurvey"),
                             [&](const QString& id) { opened << "V " + id; });
    Openers().SetStockOpener(QStringLiteral("ShowStockLX"), [&](const QString& id) { opened << "X " + id; });
    FDialog.ListBox1->clear();
    // Builds a line in the search list's layout: the text padded or cut to kSearchLineTextWidth,
    // followed by the ID.
    FDialog.ListBox1->addItem(PadCut(QStringLiteral("中信证券 600030"), kSearchLineTextWidth) +
                              QStringLiteral("SH600030"));
    FDialog.ListBox1->setCurrentRow(0);
    // Emitting aboutToShow rebuilds the menu for the current line without opening it.
    Q_EMIT FDialog.popList->aboutToShow();
    QStringList captions;
    for (const QAction* a : FDialog.popList->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"查看个股概况", "个股相关联想 ", "", "关闭"}));
    // Triggers the first two actions in order; each opener records its tag and the line's ID.
    for (QAction* a : FDialog.popList->actions().mid(0, 2))
        a->trigger();
    EXPECT_EQ(opened, (QStringList{"V SH600030", "X SH600030"}));

    FDialog.ListBox1->setCurrentRow(-1);
    FDialog.popList->actions().at(0)->trigger();
    EXPECT_EQ(opened.size(), 2) << "nothing opens without a selected line";
    // Removing both openers leaves a single entry once the menu is rebuilt.
    for (const char* name : {"ShowStockSurvey", "ShowStockLX"})
        Openers().SetStockOpener(QLatin1String(name), {});
    Q_EMIT FDialog.popList->aboutToShow();
    EXPECT_EQ(FDialog.popList->actions().size(), 1);
}

TEST_F(AddSelfStockTest, WithoutASelectionNothingIsAdded) {
    ASSERT_TRUE(TypeAndWait("600030"));
    // A search result alone is not enough: with no current row, the add button leaves the sector
    // empty.
    FDialog.ListBox1->setCurrentRow(-1);
    FDialog.btnAdd->click();
    EXPECT_TRUE(FGrid.GetCurBK()->IsEmpty());
}

} // namespace
