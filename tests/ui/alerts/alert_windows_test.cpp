#include "AlertsUiSupport.h"
#include "core/alerts/AlertQueue.h"
#include "core/quote/StockRec.h"
#include "ui/alerts/AlertWindows.h"
#include "ui/alerts/MsgLst.h"
#include "ui/alerts/Remind.h"
#include "ui/alerts/Threshold.h"
#include "ui/base/Openers.h"
#include "ui/ticker/Main.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The alert windows as the program starts them, reached from a real main window.
class AlertWindowsTest : public ::testing::Test {
protected:
    AlertWindowsTest() {
        FSettings.Change([](TSettings& s) { s.RemindType = 1; });
        TMainEnvironment env;
        env.Quotes = &FStocks;
        FMain = std::make_unique<TFMain>(std::move(env));
        FWindows = CreateAlertWindows(*FMain, FStocks);
    }
    ~AlertWindowsTest() override {
        TStockRec::SetFinishUpdateHook({});
        Openers().Clear();
    }
    QAction* MenuItem(const char* name) const {
        return FMain->MainPopupMenu()->findChild<QAction*>(QLatin1String(name));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FStocks;
    std::unique_ptr<TFMain> FMain;
    TAlertWindows FWindows;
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
    QTest::keyClick(FMain.get(), Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(FWindows.Threshold->isVisible());

    QAction* remind = MenuItem("popRemind");
    ASSERT_NE(remind, nullptr);
    EXPECT_EQ(remind->text(), QStringLiteral("提醒设置"));
    // The dialog is modal: close it from inside its own loop.
    bool opened = false;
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
    ASSERT_TRUE(WaitFor([&] { return FWindows.MsgLst->MsgLst().Count() == 1; }));
    EXPECT_TRUE(FMain->TrayFlashing());
    EXPECT_TRUE(Openers().Condition(QStringLiteral("MsgListHasUnread"))());
    FWindows.MsgLst->MsgLst().UpdateAllReaded();
    EXPECT_FALSE(FMain->TrayFlashing());
    EXPECT_FALSE(Openers().Condition(QStringLiteral("MsgListHasUnread"))());
}

TEST_F(AlertWindowsTest, PopupButtonsFollowTheWindowsTheMainWindowHas) {
    QWidget detail;
    QStringList calls;
    Openers().AddWindow(QStringLiteral("FDetailInfo"), &detail);
    Openers().SetStockOpener(
        QStringLiteral("ShowDetailInfo"),
        ShowsWindowFor(&detail, [&](const QString& id) { calls << QStringLiteral("detail:") + id; }));
    const auto chart = [&](const QString& mode) {
        return [&calls, mode](const QString& id) { calls << mode + QLatin1Char(':') + id; };
    };
    Openers().SetStockOpener(QStringLiteral("ShowTimeMap"), chart(QStringLiteral("T")));
    Openers().SetStockOpener(QStringLiteral("ShowKMap"), chart(QStringLiteral("D")));
    const auto detailInfo = ShowDetailInfo();
    const auto timeMap = ShowTimeMap();
    ASSERT_TRUE(detailInfo && timeMap && ShowKMap());
    EXPECT_FALSE(ShowStockSurvey());
    EXPECT_FALSE(ShowStockLX());
    detailInfo(QStringLiteral("sz000001"));
    timeMap(QStringLiteral("sz000001"));
    EXPECT_TRUE(detail.isVisible());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("detail:sz000001"), QStringLiteral("T:sz000001")}));
}

} // namespace
