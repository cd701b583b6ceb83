/*
 * Tests the alert windows wired into a real main window: the menu actions that open the message
 * box, the threshold window and the remind dialog; tray flashing driven by unread alerts; and
 * which stock openers the pop-ups and the message box reach. The fixture builds TFMain on its own
 * stock list and installs the alert checks. It creates the threshold and message-list windows
 * through the window table, so they are registered with Openers() as at start-up. Its destructor
 * tears them down and clears the hooks and openers that the next test would otherwise inherit.
 */
#include "AlertsUiSupport.h"
#include "app/DetailWindow.h"
#include "app/WindowTable.h"
#include "core/alerts/AlertQueue.h"
#include "core/alerts/InstallAlerts.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "ui/alerts/Msg.h"
#include "ui/alerts/MsgLst.h"
#include "ui/alerts/Remind.h"
#include "ui/alerts/Threshold.h"
#include "ui/base/Openers.h"
#include "ui/charts/DetailInfo.h"
#include "ui/ticker/Main.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The alert windows as the program starts them, reached from a real main window.
class AlertWindowsTest : public ::testing::Test {
protected:
    AlertWindowsTest() {
        // RemindType 1 files alerts into the message list; msg_lst_test shows that type 0 only
        // pops them up.
        FSettings.Change([](TSettings& s) { s.RemindType = 1; });
        TMainEnvironment env;
        env.Quotes = &FStocks;
        FMain = std::make_unique<TFMain>(std::move(env));
        // The grid model is fetched through a lambda on each use, so the context also reaches a
        // grid created later, as CreateGrid does in one test.
        FContext = std::make_unique<TWindowContext>(
            TWindowContext{*FMain, FStocks, [this] { return FMain->GridModel(); }});
        InstallAlertChecks();
        FWindows.Threshold = Create<TFThreshold>("FThreshold");
        FWindows.MsgLst = Create<TFMsgLst>("FMsgLst");
    }
    ~AlertWindowsTest() override {
        // Pop-ups and the windows built on FContext are destroyed before the grid they may reach
        // is freed.
        CloseAlertPopups();
        FDetail.reset();
        FWindows.MsgLst.reset();
        FWindows.Threshold.reset();
        if (FMain)
            FMain->FreeGrid();
        TStockRec::SetFinishUpdateHook({});
        Openers().Clear();
    }
    // The window of the window table's row `name`, made and entered as the start-up does.
    template <class Window> std::unique_ptr<Window> Create(const char* name) {
        // The row is looked up by name as the start-up does. A name that is not in the table gives
        // null.
        for (const TWindowRow& row : WindowTable())
            if (qstrcmp(row.Name, name) == 0) {
                std::unique_ptr<QWidget> made = row.Create(*FContext);
                // Registering with Openers() under the row's name is what lets menu actions and
                // opener buttons find the window.
                Openers().AddWindow(QLatin1String(name), made.get(), row.Flags);
                return std::unique_ptr<Window>(qobject_cast<Window*>(made.release()));
            }
        return nullptr;
    }
    QAction* MenuItem(const char* name) const {
        // Menu actions are found by object name among the children of the main pop-up menu.
        return FMain->MainPopupMenu()->findChild<QAction*>(QLatin1String(name));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FStocks;
    std::unique_ptr<TFMain> FMain;
    std::unique_ptr<TWindowContext> FContext;
    struct {
        std::unique_ptr<TFThreshold> Threshold;
        std::unique_ptr<TFMsgLst> MsgLst;
    } FWindows;
    std::unique_ptr<TFDetailInfo> FDetail;
};

TEST_F(AlertWindowsTest, TheMainWindowOffersTheAlertWindows) {
    QAction* box = MenuItem("popMsgBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("消息盒子 ALT+W"));
    box->trigger();
    EXPECT_TRUE(FWindows.MsgLst->isVisible());

    QAction* firstTouch = MenuItem("popFirstTopValue");
    ASSERT_NE(firstTouch, nullptr);
    firstTouch->trigger();
    EXPECT_TRUE(FWindows.Threshold->isVisible());
    FMain->show();
    FMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMain.get()));
    // Ctrl with keypad 1 is expected to hide the threshold window again. The main window must be
    // active for the key to reach it.
    QTest::keyClick(FMain.get(), Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(FWindows.Threshold->isVisible());

    QAction* remind = MenuItem("popRemind");
    ASSERT_NE(remind, nullptr);
    EXPECT_EQ(remind->text(), QStringLiteral("提醒设置"));
    // The dialog is modal: close it from inside its own loop.
    bool opened = false;
    // The zero timer fires only once the dialog's modal loop is running, so `opened` proves the
    // dialog was shown, and hiding it lets trigger() return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<TFRemind*>(w); dialog && dialog->isVisible()) {
                opened = true;
                dialog->hide();
            }
    });
    remind->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(AlertWindowsTest, UnreadAlertsFlashTheTrayUntilRead) {
    TRemindMsg msg;
    msg.id = QStringLiteral("sh600000");
    msg.Name = QStringLiteral("浦发银行");
    msg.Msg = QStringLiteral("浦发银行 上涨触及\r\n     11");
    TAlertQueue::instance().PostRemind(msg);
    // Posting goes through the alert queue, so the entry appears only after events are processed.
    // WaitFor limits that to 5 s.
    ASSERT_TRUE(WaitFor([&] { return FWindows.MsgLst->MsgLst().Count() == 1; }));
    EXPECT_TRUE(FMain->TrayFlashing());
    // The MsgListHasUnread condition that the openers hold must agree with the tray.
    EXPECT_TRUE(Openers().Condition(QStringLiteral("MsgListHasUnread"))());
    // Marking everything read must stop the flashing at once, with no event processing in between.
    FWindows.MsgLst->MsgLst().UpdateAllReaded();
    EXPECT_FALSE(FMain->TrayFlashing());
    EXPECT_FALSE(Openers().Condition(QStringLiteral("MsgListHasUnread"))());
}

TEST_F(AlertWindowsTest, PopupButtonsFollowTheWindowsTheMainWindowHas) {
    QWidget detail;
    QStringList calls;
    // A bare QWidget is registered as FDetailInfo so that ShowsWindowFor has a window to show.
    Openers().AddWindow(QStringLiteral("FDetailInfo"), &detail);
    // ShowsWindowFor wraps the recorder, so calling the opener also shows `detail`; the isVisible
    // check below relies on that.
    Openers().SetStockOpener(
        QStringLiteral("ShowDetailInfo"),
        ShowsWindowFor(&detail, [&](const QString& id) { calls << QStringLiteral("detail:") + id; }));
    // Each chart opener records its mode letter and the id, for example T:sz000001.
    const auto chart = [&](const QString& mode) {
        return [&calls, mode](const QString& id) { calls << mode + QLatin1Char(':') + id; };
    };
    Openers().SetStockOpener(QStringLiteral("ShowTimeMap"), chart(QStringLiteral("T")));
    Openers().SetStockOpener(QStringLiteral("ShowKMap"), chart(QStringLiteral("D")));
    // Each Show* call is expected to return the registered opener. For ShowStockSurvey and
    // ShowStockLX, where nothing was set, the function is expected to be empty.
    const auto detailInfo = ShowDetailInfo();
    const auto timeMap = ShowTimeMap();
    ASSERT_TRUE(detailInfo && timeMap && ShowKMap());
    EXPECT_FALSE(ShowStockSurvey());
    EXPECT_FALSE(ShowStockLX());
    detailInfo(QStringLiteral("sz000001"));
    timeMap(QStringLiteral("sz000001"));
    EXPECT_TRUE(detail.isVisible());
    // Only the detail and time-map openers were called. The K-map opener exists but stays
    // uncalled.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("detail:sz000001"), QStringLiteral("T:sz000001")}));
}

// Only the pop-up's "明细" makes its security the ticker's current one; the
// message box's shows the detail window as it is, and every opener reaches
// the one real detail window.
TEST_F(AlertWindowsTest, OnlyThePopupsDetailButtonMakesTheSecurityCurrent) {
    // The grid needs a block holding all three securities, so that SetCurStock and the detail
    // window have rows to find.
    FMain->CreateGrid();
    TStockGridModel& grid = *FMain->GridModel();
    TBK* bk = grid.AddBK(QStringLiteral("测试"), true);
    for (const char* id : {"sh600000", "sz000001", "sh600030"}) {
        TStockRec* rec = FStocks.FindOrAdd(QLatin1String(id));
        rec->SetStockID(QLatin1String(id));
        rec->StockName = QLatin1String(id);
        ASSERT_TRUE(grid.AddSelfStock(QLatin1String(id), bk, true));
    }
    grid.SetCurStock(QStringLiteral("sh600000"));
    // FDetail owns the real detail window and is registered under FDetailInfo as the start-up
    // registers it.
    FDetail.reset(static_cast<TFDetailInfo*>(CreateDetailInfo(*FContext).release()));
    Openers().AddWindow(QStringLiteral("FDetailInfo"), FDetail.get());
    // Opening through ShowDetailInfo puts the detail window on sh600030 and leaves the grid's
    // current security at sh600000.
    ShowDetailInfo()(QStringLiteral("sh600030"));
    ASSERT_TRUE(FDetail->isVisible());
    EXPECT_EQ(FDetail->StockID(), QStringLiteral("sh600030"));
    EXPECT_EQ(grid.GetCurStock(), QStringLiteral("sh600000"));

    FDetail->hide();
    TRemindMsg msg;
    msg.id = QStringLiteral("sz000001");
    msg.Name = QStringLiteral("平安银行");
    msg.Msg = QStringLiteral("平安银行 拉升\r\n  2.1%");
    TAlertQueue::instance().PostRemind(msg);
    ASSERT_TRUE(WaitFor([&] { return FWindows.MsgLst->MsgLst().Count() == 1; }));
    FWindows.MsgLst->show();
    auto* list = FWindows.MsgLst->findChild<QListWidget*>(QStringLiteral("lstMsg"));
    list->setCurrentRow(0);
    // With sz000001 selected, the message box's detail button shows the detail window but leaves
    // it on sh600030.
    QTest::mouseClick(FWindows.MsgLst->findChild<QPushButton*>(QStringLiteral("btnDetail")), Qt::LeftButton);
    EXPECT_TRUE(FDetail->isVisible());
    EXPECT_EQ(FDetail->StockID(), QStringLiteral("sh600030"));
    EXPECT_EQ(grid.GetCurStock(), QStringLiteral("sh600000"));

    // This is a type-1 pop-up for sz000001 with changeWay 1. Its buttons are clicked only after it
    // has slid up to full height.
    TFMsg* popup = ShowMsgPopup(QStringLiteral("1"), msg.id, msg.Msg, 1);
    ASSERT_TRUE(WaitFor([&] { return popup->RevealHeight() == TFMsg::kHeight; }));
    const int detailButton = int(popup->ButtonCaptions().indexOf(QStringLiteral("明细")));
    ASSERT_GE(detailButton, 0);
    // The pop-up's detail button is the one path that moves both the detail window and the grid's
    // current security to sz000001.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->ButtonRect(detailButton).center());
    EXPECT_EQ(FDetail->StockID(), QStringLiteral("sz000001"));
    EXPECT_EQ(grid.GetCurStock(), QStringLiteral("sz000001"));
}

} // namespace
