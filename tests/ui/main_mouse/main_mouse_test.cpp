// The mouse on the real main window (offscreen), through the window system's
// own path (QWindow events, so double clicks and the context menu arise as
// they do for a user): a click on a row, a double click on a sector title, a
// right click, and a drag that moves the window.
#include "core/AppGlobals.h"
#include "core/cycle/QuoteRequests.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/RegistryValues.h"
#include "core/settings/Settings.h"
#include "platform/NoHotKeyService.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/ticker/Main.h"
#include "ui/ticker/StockGrid.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {
// Drives the real main window offscreen by sending QTest events to its QWindow, so double clicks
// and the context menu come about the way the window system makes them. SetUp writes a sector file
// with 自选 expanded and 银行 collapsed and points registry values at a scratch directory. It builds
// TFMain with a GroupSender that fills FQuotes locally, shows the window at (300,200) and waits
// for the first quote cycle. The helpers turn rows and sector titles into window points using the
// grid's geometry. The environment is registered once, during static initialisation, before any
// test runs.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_main_mouse", false));

// ASSERT in a void helper leaves only the helper, not the test. The failure is still recorded.
void WriteText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

class MainMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RedirectRegistryValues(FDir.file(QStringLiteral("registry.ini")));
        // BK lists the sectors in order, and Stocks pairs each id with its sector. 自选 holds
        // sh600030 as row 0 and sh600000 as row 1. 银行 holds sz000001 and sz000002.
        WriteText(FDir.file(QStringLiteral("SelfStock.ini")),
                  QStringLiteral("[set]\nBK=自选;银行;\n"
                                 "Stocks=sh600030,自选;sh600000,自选;sz000001,银行;sz000002,银行;\n"));
        // 自选 is expanded (1) and 银行 collapsed (0). Both title rows are shown, so sector titles can
        // be clicked.
        WriteText(FDir.file(QStringLiteral("config.ini")),
                  QStringLiteral("[set]\nBKExpand=自选,1;银行,0;\nTitleIsShow=1\nBKTitleIsShow=1\n"));
        ASSERT_TRUE(EnsureDataFiles());
        FSettings.Change([](TSettings& s) { s.FontSize = 9; });
        AppClosing = false;
        // These are process-wide flags, so each test starts from known values whatever ran before.
        DataReady = false;

        TMainEnvironment env;
        env.Quotes = &FQuotes;
        // Each request is answered at once from its own comma-separated codes, with empty parts
        // skipped. Every record gets a name of 名 plus the last two characters of its id, so
        // sh600030 gives 名30. Each also gets price 10.00 and previous close 9.90.
        env.GroupSender = [](TStockList& list, const TQuoteRequest& r) {
            std::lock_guard lock(list.mutex());
            for (const QString& id : r.codes.split(u',', Qt::SkipEmptyParts)) {
                TStockRec* rec = list.FindOrAdd(id);
                rec->SetStockID(id);
                rec->StockName = QStringLiteral("名") + id.right(2);
                rec->CurrentPrice = QStringLiteral("10.00");
                rec->YesterdayLastPrice = QStringLiteral("9.90");
            }
        };
        // NoHotKeyService is supplied for the window's hot keys.
        env.HotKeys = [](QObject* parent) { return std::make_unique<NoHotKeyService>(parent); };
        FMain = std::make_unique<TFMain>(std::move(env));
        // The grid is created before FontSizeChange lays out the window. The window is moved and
        // shown, and its exposure is awaited, so a window handle exists before any mouse event.
        FMain->CreateGrid();
        FMain->FontSizeChange();
        FMain->move(300, 200);
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain.get()));
        // The spy is attached before StartFirstCycle, so the first quotesRefreshed signal cannot
        // be missed.
        QSignalSpy refreshed(FMain.get(), &TFMain::quotesRefreshed);
        ASSERT_TRUE(FMain->StartFirstCycle());
        ASSERT_TRUE(refreshed.wait(10000)) << "the first quotes";
    }
    // The window is prepared for closing, its grid is freed and then it is destroyed. Only after
    // that are the registry redirect and the global flags reset.
    void TearDown() override {
        if (FMain) {
            FMain->PrepareClose();
            FMain->FreeGrid();
            FMain.reset();
        }
        RedirectRegistryValues(QString());
        DataReady = false;
        AppClosing = false;
    }

    QWindow* Window() const { return FMain->windowHandle(); }
    TBK* Sector(const QString& name) const { return FMain->GridModel()->GetBk(name); }
    TRow* Row(const QString& sector, int i) const { return Sector(sector)->Row(i); }
    const TGridGeometry& Geometry() const { return FMain->Grid()->Geometry(); }
    QPoint At(const TRow* row) const {
        // The point is x=30 and the row's vertical middle. A row with top 40 and height 20 gives
        // (30, 50).
        return QPoint(30, int(Geometry().RowTop(row) + Geometry().RowHeight / 2));
    }
    // 40 px in and 2 px below the top of the sector's title.
    QPoint TitleOf(const TBK* bk) const { return QPoint(40, int(Geometry().Sector(bk).Top) + 2); }
    // Rows of a collapsed sector, or rows below the window's current height, fall outside the
    // window's rect.
    bool Covers(QPoint p) const { return FMain->rect().contains(p); }

    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        // The event goes to the QWindow rather than the widget, so Qt's own handling produces the
        // widget events.
        QTest::mouseClick(Window(), button, {}, p);
    }
    // Press, move and release at global positions, as a hand moves the mouse.
    void Drag(QPoint fromGlobal, QPoint toGlobal) {
        // Each position is mapped from global at the moment it is sent, because the window moves
        // during the drag and the local point of a fixed global spot changes.
        QTest::mousePress(Window(), Qt::LeftButton, {}, Window()->mapFromGlobal(fromGlobal));
        // QPoint division rounds, so a drag of (40,25) gives a step of (13,8). The moves go to
        // +13,+8, then +26,+16, and the last one lands exactly on +40,+25, so rounding never
        // shortens the drag.
        const QPoint step = (toGlobal - fromGlobal) / 3;
        for (QPoint g : {fromGlobal + step, fromGlobal + 2 * step, toGlobal})
            QTest::mouseMove(Window(), Window()->mapFromGlobal(g));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, Window()->mapFromGlobal(toGlobal));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    std::unique_ptr<TFMain> FMain;
};

TEST_F(MainMouseTest, AClickOnARowMakesItsSecurityCurrent) {
    const struct {
        const char* sector;
        int row;
        const char* id;
    } clicks[] = {{"自选", 1, "sh600000"}, {"自选", 0, "sh600030"}, {"自选", 1, "sh600000"}};
    for (const auto& c : clicks) {
        const QPoint p = At(Row(QString::fromUtf8(c.sector), c.row));
        ASSERT_TRUE(Covers(p)) << c.id;
        Click(p);
        EXPECT_EQ(FMain->CurrentStock(), QString::fromLatin1(c.id));
    }
    // A click on a collapsed sector's title makes the sector current, and no more.
    TBK* bank = Sector(QStringLiteral("银行"));
    // A single click on the collapsed 银行 title selects the sector without expanding it. 自选 keeps
    // sh600000 as its current row from the last row click.
    Click(TitleOf(bank));
    EXPECT_EQ(FMain->GridModel()->GetCurBK(), bank);
    EXPECT_FALSE(bank->Expand());
    EXPECT_EQ(Sector(QStringLiteral("自选"))->CurRow()->StockID(), QStringLiteral("sh600000"));
}

TEST_F(MainMouseTest, ADoubleClickOnASectorTitleExpandsItAndAgainCollapsesIt) {
    TBK* bank = Sector(QStringLiteral("银行"));
    ASSERT_FALSE(bank->Expand());
    const int collapsedHeight = FMain->height();
    // A double click on the title toggles the sector's Expand state.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, TitleOf(bank));
    EXPECT_TRUE(bank->Expand());
    // The window grows to show the sector's rows, and they take clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Covers(At(bank->Row(1))); }, 5000));
    EXPECT_GT(FMain->height(), collapsedHeight);
    Click(At(bank->Row(1)));
    EXPECT_EQ(FMain->CurrentStock(), QStringLiteral("sz000002"));

    QTest::mouseDClick(Window(), Qt::LeftButton, {}, TitleOf(bank));
    EXPECT_FALSE(bank->Expand());
    // Collapsing brings the window back to exactly its earlier height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FMain->height() == collapsedHeight; }, 5000));
}

TEST_F(MainMouseTest, ARightClickOpensTheMenuWhereTheMouseIs) {
    QMenu* menu = FMain->MainPopupMenu();
    ASSERT_FALSE(menu->isVisible());
    const QPoint p = At(Row(QStringLiteral("自选"), 0));
    Click(p, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    // The menu's top-left is the global position of the click.
    EXPECT_EQ(menu->pos(), FMain->mapToGlobal(p));
    EXPECT_EQ(FMain->pos(), QPoint(300, 200)) << "the right button does not drag";
    // The menu is hidden so it does not stay open into TearDown.
    menu->hide();
}

TEST_F(MainMouseTest, ADragMovesTheWindowAndThePressChoosesTheRow) {
    const QSize size = FMain->size();
    const QPoint start = FMain->mapToGlobal(At(Row(QStringLiteral("自选"), 1)));
    // The window starts at (300,200), and moving it by (40,25) puts it at (340,225) with its size
    // unchanged. The press landed on 自选 row 1, so sh600000 is current.
    Drag(start, start + QPoint(40, 25));
    EXPECT_EQ(FMain->pos(), QPoint(340, 225));
    EXPECT_EQ(FMain->size(), size);
    EXPECT_EQ(FMain->CurrentStock(), QStringLiteral("sh600000"));
    // A click that does not move is no drag.
    Click(At(Row(QStringLiteral("自选"), 0)));
    EXPECT_EQ(FMain->pos(), QPoint(340, 225));
    EXPECT_EQ(FMain->CurrentStock(), QStringLiteral("sh600030"));
}

} // namespace
