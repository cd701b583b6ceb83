// The movement window, its type dialog and the all-day window, offscreen,
// against the simulated market and with its faults switched on.

#include "core/boards/UnusualTypes.h"
#include "core/net/Hosts.h"
#include "core/settings/Settings.h"
#include "core/util/MarketCodes.h"
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "support/HeldServer.h"
#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"
#include "ui/base/MsgBoxes.h"
#include "ui/boards/Unusual.h"
#include "ui/boards/UnusualSettion.h"
#include "ui/boards/YDDetail.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Registers the offscreen application environment with gtest during static initialisation; the
// bool exists only to run the lambda.
const bool kApp = [] {
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_unusual"));
    return true;
}();

class UnusualWindowsTest : public ::testing::Test {
protected:
    // Every test starts the simulated market and points the hosts at it. Message boxes are
    // replaced with a hook that records their text and answers true.
    UnusualWindowsTest() {
        FServer.start();
        SetSimulatedBase(FServer.baseUrl());
        SetMsgBoxHook([this](TMsgBoxKind, const QString& text) {
            FMessages << text;
            return true;
        });
    }
    // Clears the hook so it doesn't outlive the FMessages it writes to.
    ~UnusualWindowsTest() override { SetMsgBoxHook({}); }

    // Replaces the server's whole fault list; an empty list turns every fault off.
    void Faults(QList<marketsim::Fault> faults) { FServer.faults().set(faults); }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    // A fixed afternoon moment (session minute 146), so the day has hundreds of movements.
    MarketSimServer FServer{std::make_shared<const MarketModel>(
        [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 17)); })};
    QStringList FMessages;
};

// Texts of the checked items, in list order.
QStringList Ticked(QListWidget& list) {
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            names << list.item(row)->text();
    return names;
}

TEST_F(UnusualWindowsTest, LiveFeedShowsEachMovementAndKeepsItsRowsWhenARefreshFails) {
    TFUnusual window({});
    window.show();
    // Waits for both rows and a running refresh timer, so the first request has finished and the
    // next is scheduled.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Data().Count() > 0 && window.RefreshTimerActive(); }));
    EXPECT_EQ(window.Data().Count(), 64);
    QSet<QString> ids;
    for (const auto& rec : window.Data()) {
        ids.insert(rec->id);
        const QString way = rec->Value(QStringLiteral("Way"));
        EXPECT_TRUE(way == QLatin1String("1") || way == QLatin1String("-1"));
    }
    EXPECT_EQ(ids.size(), 64) << "every movement has a row of its own";
    EXPECT_EQ(window.Grid().RowCount(), 64);
    EXPECT_TRUE(IsWellFormedStockID(window.CurrentStockID())) << window.CurrentStockID().toStdString();

    // While the server fails, the rows stay at 64 and the main title shows. Once the server
    // answers again, the title goes.
    Faults({marketsim::Fault::Error});
    // Request asks at once instead of waiting for the timer.
    window.Request();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return window.LastRefreshFailed() && window.RefreshTimerActive(); }));
    EXPECT_EQ(window.Data().Count(), 64);
    EXPECT_TRUE(window.Grid().ShowMainTitle());

    Faults({});
    window.Request();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return !window.LastRefreshFailed() && window.RefreshTimerActive(); }));
    EXPECT_FALSE(window.Grid().ShowMainTitle());
    window.hide();
    // Hiding the window stops its refresh timer.
    EXPECT_FALSE(window.RefreshTimerActive());
}

// Twenty-two types are ticked at the start. Saving with none ticked stores an empty filter.
// Ticking the first up type and the second down type stores their codes, each followed by a comma.
// Both the reopened dialog and the window's next request follow that filter.
TEST_F(UnusualWindowsTest, TheTypeDialogStoresTheFilterThatTheNextRequestUses) {
    {
        TFUnusualSettion dialog;
        EXPECT_EQ(Ticked(dialog.Up()).size() + Ticked(dialog.Down()).size(), 22);
        for (QListWidget* list : {&dialog.Up(), &dialog.Down()})
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(dialog.Save());
        EXPECT_EQ(Settings()->UnusualFilter, QString());
        dialog.Up().item(0)->setCheckState(Qt::Checked);   // 火箭发射
        dialog.Down().item(1)->setCheckState(Qt::Checked); // 高台跳水
        EXPECT_TRUE(dialog.Save());
    }
    // Read after the dialog is gone, so the value comes from the settings alone.
    EXPECT_EQ(Settings()->UnusualFilter, QStringLiteral("8201,8203,"));
    {
        TFUnusualSettion dialog;
        EXPECT_EQ(Ticked(dialog.Up()), QStringList{QStringLiteral("火箭发射")});
        EXPECT_EQ(Ticked(dialog.Down()), QStringList{QStringLiteral("高台跳水")});
    }
    TFUnusual window({});
    window.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Data().Count() > 0; }));
    for (const auto& rec : window.Data()) {
        const QString type = rec->Value(QStringLiteral("UnUsualType"));
        EXPECT_TRUE(type == QStringLiteral("火箭发射") || type == QStringLiteral("高台跳水"))
            << type.toStdString();
    }
}

// The start-up makes the dialog once; a cancelled opening leaves nothing
// behind for the next one, which ticks what is stored.
TEST_F(UnusualWindowsTest, EachOpeningOfTheTypeDialogStartsFromTheStoredFilter) {
    TFUnusualSettion dialog;
    dialog.show();
    const int ticked = Ticked(dialog.Up()).size() + Ticked(dialog.Down()).size();
    // Flips whichever state the first up type has, so the test holds for any stored filter.
    dialog.Up().item(0)->setCheckState(dialog.Up().item(0)->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                        : Qt::Checked);
    dialog.reject();
    dialog.show();
    EXPECT_EQ(Ticked(dialog.Up()).size() + Ticked(dialog.Down()).size(), ticked);
}

// Prints one member of the archive to stdout with unzip -p, waiting up to 20 s for it to finish.
QString ZipMember(const QString& zip, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    unzip.waitForFinished(20000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Table 0 lists the movements; tables 1 and 2 keep a count in each row's last column. Those counts
// together must add up to table 0's rows.
TEST_F(UnusualWindowsTest, AllDayWindowCountsEveryMovementAndExportsThePageShown) {
    TFYDDetail window;
    window.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Table(0).rowCount() > 0 && !window.Loading(); }));
    const int movements = window.Table(0).rowCount();
    EXPECT_GT(movements, 100);
    int counted = 0;
    for (int page : {1, 2})
        for (int row = 0; row < window.Table(page).rowCount(); ++row)
            counted += window.Table(page).Row(row).last().toInt();
    EXPECT_EQ(counted, movements);
    // Table 2's first row has 利空 in its second column, and exporting that page suggests 利空统计.xlsx.
    EXPECT_EQ(window.Table(2).Row(0)[1], QStringLiteral("利空"));

    QTemporaryDir dir;
    QStringList opened;
    // OpenFile and AskFileName are replaced, so no dialog or outside program runs, and the paths
    // they see are recorded.
    window.OpenFile = [&opened](const QString& path) {
        opened << path;
        return true;
    };
    const QString path = dir.filePath(QStringLiteral("bearish.xlsx"));
    window.AskFileName = [&path](const QString& suggested) {
        EXPECT_EQ(suggested, QStringLiteral("利空统计.xlsx"));
        return path;
    };
    // The page shown is the one exported.
    window.Pages().setCurrentIndex(2);
    ASSERT_TRUE(window.Export());
    EXPECT_EQ(opened, QStringList{path});
    // The workbook's strings are checked only where unzip is installed. The headings and the first
    // cell of table 2 must be in sharedStrings.xml.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        const QString strings = ZipMember(path, QStringLiteral("xl/sharedStrings.xml"));
        for (const char* text : {"利空统计", "股票名称", "Way", "次数"})
            EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
        EXPECT_TRUE(strings.contains(window.Table(2).Row(0)[0]));
    }

    // A file that cannot be written is reported, never opened.
    opened.clear();
    // The temporary directory has no missing subfolder, so the write fails.
    window.AskFileName = [&dir](const QString&) { return dir.filePath(QStringLiteral("missing/x.xlsx")); };
    EXPECT_FALSE(window.Export());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_FALSE(FMessages.isEmpty());
    // The failure goes through the message hook, and its text starts with 导出失败.
    EXPECT_TRUE(FMessages.last().startsWith(QStringLiteral("导出失败"))) << FMessages.last().toStdString();

    // A failed reload keeps the tables and says so.
    Faults({marketsim::Fault::Error});
    window.Reload();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return !window.Loading() && window.Status().isVisibleTo(&window); }));
    EXPECT_EQ(window.Table(0).rowCount(), movements);
}

// The wait cursor of a load goes when the load ends, whichever way it ends:
// its result, a hide while the host is still answering, or the end of the
// window. A cursor another part of the program set stays.
TEST(AllDayWindowCursor, NoWayALoadEndsLeavesTheWaitCursorOn) {
    ScopedDataDir dir;
    // Answers every request with the same one-movement jQuery1 reply. Hold and Release keep the
    // reply waiting until the test lets it go.
    HeldServer server([](const httplib::Request&, int) {
        return std::string("jQuery1({\"data\":{\"allstock\":[{\"tm\":93000,\"c\":\"600000\",\"m\":1,"
                           "\"n\":\"A\",\"t\":8201,\"i\":0.05}]}})");
    });
    SetSimulatedBase(server.baseUrl());
    enum class End { Result, Hide, HideAndShow, Destroy, ReloadTwice };
    for (const End end : {End::Result, End::Hide, End::HideAndShow, End::Destroy, End::ReloadTwice}) {
        SCOPED_TRACE(int(end));
        // BusyCursor stands for the cursor another part of the program set; the window's wait
        // cursor goes on top of it.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        server.Hold();
        // Requests are counted before the window opens, so the wait is for this window's own
        // request.
        const int asked = server.Received();
        auto window = std::make_unique<TFYDDetail>();
        window->show();
        ASSERT_TRUE(server.WaitForReceived(asked + 1));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        if (end == End::Hide || end == End::HideAndShow)
            window->hide();
        if (end == End::HideAndShow)
            window->show();
        // Destroy ends the window while its request is still held.
        if (end == End::Destroy)
            window.reset();
        // A second load starts while the first is still held.
        if (end == End::ReloadTwice)
            window->Reload();
        server.Release();
        // Only a window still on screen is waited for and checked for its one row.
        if (window && window->isVisible()) {
            ASSERT_TRUE(ProcessEventsUntil([&] { return !window->Loading(); }));
            EXPECT_EQ(window->Table(0).rowCount(), 1);
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << "another part's cursor was taken off";
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QApplication::restoreOverrideCursor();
        // A single restore empties the stack, so the window left no override of its own behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
