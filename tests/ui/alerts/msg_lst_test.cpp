/*
 * Tests the message box TFMsgLst on its own. Alerts posted from another thread through TAlertQueue
 * are filed as list entries, shown unread in black, and drive trayFlashingChanged until they are
 * read or cleared. The fixture shows the box, records that signal in a QSignalSpy, and selects
 * filing with RemindType 1. Helpers click rows and buttons as a user would.
 */
#include "AlertsUiSupport.h"
#include "core/alerts/AlertQueue.h"
#include "ui/alerts/Msg.h"
#include "ui/alerts/MsgLst.h"
#include "ui/base/Openers.h"
#include "ui/ticker/Main.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <thread>

namespace {

// Builds an alert whose Msg starts with the name and ends in a CRLF line. The list shows it with
// the name in front again and the CR dropped, as the first test's expected row 0 text shows.
TRemindMsg Alert(const QString& id, const QString& name, const QString& kind) {
    TRemindMsg m;
    m.id = id;
    m.Name = name;
    m.Msg = name + QLatin1Char(' ') + kind + QStringLiteral("\r\n  2.1%");
    m.ChangeWay = 1;
    return m;
}

class MsgLstTest : public ::testing::Test {
protected:
    MsgLstTest() {
        FSettings.Change([](TSettings& s) { s.RemindType = 1; });
        FBox.show();
    }
    ~MsgLstTest() override {
        Openers().Clear();
        CloseAlertPopups();
        QCoreApplication::processEvents();
    }
    // Alerts posted by a worker thread, taken in on the main thread.
    void PostFromWorker(const QList<TRemindMsg>& alerts) {
        const int before = FBox.MsgLst().Count();
        // The thread is joined before waiting, so every post is already queued. The entries still
        // arrive only through the main thread's event loop, which WaitFor runs.
        std::thread([alerts] {
            for (const TRemindMsg& m : alerts)
                TAlertQueue::instance().PostRemind(m);
        }).join();
        WaitFor([&] { return FBox.MsgLst().Count() == before + int(alerts.size()); });
    }
    void ClickEntry(int row) {
        QListWidget* list = FBox.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    void ClickButton(const char* name) { FBox.findChild<QPushButton*>(QLatin1String(name))->click(); }
    bool EntryLooksRead(int row) const {
        // Read entries are told apart only by a foreground other than black.
        return FBox.List()->item(row)->foreground().color() != QColor(Qt::black);
    }
    // The argument of the last emission is the current flashing state. With no emission yet, the
    // box counts as not flashing.
    bool Flashing() const { return FFlash.isEmpty() ? false : FFlash.last().at(0).toBool(); }

    ScopedSettings FSettings;
    TFMsgLst FBox;
    QSignalSpy FFlash{&FBox, &TFMsgLst::trayFlashingChanged};
};

TEST_F(MsgLstTest, AlertsAreFiledUnreadAndFlashTheTrayUntilAllRead) {
    PostFromWorker({Alert("sh600000", "浦发银行", "拉升"), Alert("sz000001", "平安银行", "下跌"),
                    Alert("sh600030", "中信证券", "急升"), Alert("sh600036", "招商银行", "彪升"),
                    Alert("sz000002", "万科A", "爆跌")});
    ASSERT_EQ(FBox.List()->count(), 5);
    EXPECT_EQ(FBox.List()->item(0)->text(), QStringLiteral("浦发银行 浦发银行 拉升\n  2.1%"));
    // Each entry keeps its security id under Qt::UserRole; the last of the five posted is row 4.
    EXPECT_EQ(FBox.List()->item(4)->data(Qt::UserRole).toString(), QStringLiteral("sz000002"));
    EXPECT_TRUE(Flashing());
    EXPECT_FALSE(EntryLooksRead(0));

    ClickButton("btnAllRead");
    EXPECT_FALSE(Flashing());
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(EntryLooksRead(row)) << row;

    // A new alert after all were read starts the flashing again and lands unread at row 5.
    PostFromWorker({Alert("sh600000", "浦发银行", "急升")});
    EXPECT_TRUE(Flashing());
    EXPECT_FALSE(EntryLooksRead(5));
}

// Reading the second alert of a security marks that one only: the tray keeps
// flashing for the first, which still looks unread.
TEST_F(MsgLstTest, ReadStateIsKeptPerMessage) {
    PostFromWorker({Alert("sh600000", "浦发银行", "拉升"), Alert("sh600000", "浦发银行", "急升")});
    // Clicking an entry marks only that message read, not every message of the same id.
    ClickEntry(1);
    EXPECT_FALSE(EntryLooksRead(0));
    EXPECT_TRUE(EntryLooksRead(1));
    EXPECT_TRUE(Flashing());
    ClickEntry(0);
    EXPECT_TRUE(EntryLooksRead(0));
    EXPECT_FALSE(Flashing());
}

TEST_F(MsgLstTest, ClearingEmptiesTheListAndStopsFlashing) {
    PostFromWorker({Alert("sh600000", "浦发银行", "拉升"), Alert("sz000001", "平安银行", "下跌")});
    // A row is selected first, so clearing is checked while a current row is set.
    FBox.List()->setCurrentRow(1);
    ClickButton("btnClear");
    EXPECT_EQ(FBox.List()->count(), 0);
    EXPECT_EQ(FBox.MsgLst().Count(), 0);
    EXPECT_FALSE(Flashing());
}

TEST_F(MsgLstTest, RebuildingKeepsTheSelectedPosition) {
    PostFromWorker({Alert("sh600000", "浦发银行", "拉升"), Alert("sz000001", "平安银行", "下跌")});
    FBox.List()->setCurrentRow(1);
    // Filing a new alert rebuilds the list, and the current row stays at 1.
    PostFromWorker({Alert("sh600030", "中信证券", "急升")});
    EXPECT_EQ(FBox.List()->currentRow(), 1);
}

TEST_F(MsgLstTest, WithRemindTypeZeroAnAlertPopsUpAndIsNotFiled) {
    FSettings.Change([](TSettings& s) { s.RemindType = 0; });
    // ReceiveRemind is called directly, without the queue. The last TFMsg among the top-level
    // widgets is taken as the pop-up.
    FBox.ReceiveRemind(Alert("sh600000", "浦发银行", "拉升"));
    EXPECT_EQ(FBox.MsgLst().Count(), 0);
    TFMsg* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TFMsg*>(w))
            popup = p;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Key(), QStringLiteral("sh600000"));
    EXPECT_EQ(popup->Text(), QStringLiteral("浦发银行 拉升\r\n  2.1%"));
    // Type "1" marks an alert, and its text keeps the CRLF as posted.
    EXPECT_EQ(popup->Type(), QStringLiteral("1"));
}

TEST_F(MsgLstTest, OpenerButtonsExistOnlyWithAnOpenerAndActOnTheSelection) {
    const char* all[] = {"btnTimeMap", "btnKMap", "btnDetail", "btnSurvey", "btnLX"};
    // With no openers registered, every opener button is hidden.
    for (const char* name : all)
        EXPECT_FALSE(FBox.findChild<QPushButton*>(QLatin1String(name))->isVisible()) << name;

    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowKMap"),
                             [&](const QString& id) { opened << QStringLiteral("K:") + id; });
    Openers().SetStockOpener(QStringLiteral("ShowDetailInfo"),
                             [&](const QString& id) { opened << QStringLiteral("D:") + id; });
    // The box is hidden and shown again after the openers are set, because the buttons are
    // expected to follow the openers on show.
    FBox.hide();
    FBox.show();
    EXPECT_TRUE(FBox.findChild<QPushButton*>(QStringLiteral("btnKMap"))->isVisible());
    EXPECT_TRUE(FBox.findChild<QPushButton*>(QStringLiteral("btnDetail"))->isVisible());
    EXPECT_FALSE(FBox.findChild<QPushButton*>(QStringLiteral("btnTimeMap"))->isVisible());

    PostFromWorker({Alert("sh600000", "浦发银行", "拉升"), Alert("sz000001", "平安银行", "下跌")});
    // With no entry selected, the K-map button calls nothing.
    ClickButton("btnKMap"); // nothing selected yet
    ClickEntry(1);
    ClickButton("btnKMap");
    ClickButton("btnDetail");
    // The expected record shows the K-map button passing the selected entry's id, while the detail
    // button passes an empty id.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("K:sz000001"), QStringLiteral("D:")}));
}

TEST_F(MsgLstTest, TrayClickShowsTheHiddenBoxOnlyWithUnreadMessages) {
    FBox.hide();
    // With no unread alert, a tray click leaves the hidden box hidden and returns false.
    EXPECT_FALSE(FBox.ShowOnTrayClick());
    EXPECT_FALSE(FBox.isVisible());
    PostFromWorker({Alert("sh600000", "浦发银行", "拉升")});
    EXPECT_TRUE(FBox.ShowOnTrayClick());
    EXPECT_TRUE(FBox.isVisible());
    // Once the box is visible a further tray click returns false, while ToggleBox still hides and
    // shows it.
    EXPECT_FALSE(FBox.ShowOnTrayClick());
    FBox.ToggleBox();
    EXPECT_FALSE(FBox.isVisible());
    FBox.ToggleBox();
    EXPECT_TRUE(FBox.isVisible());
}

} // namespace
