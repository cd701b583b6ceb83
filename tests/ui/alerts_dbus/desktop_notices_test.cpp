// Price alerts in the desktop's notification centre, served by the test on
// the private session bus: what each alert sends, what the notice's actions
// open, and the setting on the settings dialog.

#include "FakeNotificationServer.h"

#include "support/TestSupport.h"
#include "support/dbus/PrivateSessionBus.h"

#include "core/cycle/QuoteRequests.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "core/settings/RegistryValues.h"
#include "platform/NoHotKeyService.h"
#include "ui/alerts/Msg.h"
#include "ui/alerts/MsgLst.h"
#include "ui/base/MsgBoxes.h"
#include "ui/base/Openers.h"
#include "ui/settings/FormSetting.h"
#include "ui/ticker/Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {
// A rising alert (ChangeWay 1) whose text uses "\r\n". The notice body is expected with "\n" only,
// so the test also covers the line-ending change.
TRemindMsg Alert(const QString& id, const QString& name) {
    TRemindMsg m;
    m.id = id;
    m.Name = name;
    m.Msg = name + QStringLiteral(" 急升\r\n  3.1%");
    m.ChangeWay = 1;
    return m;
}

// Counts only alert pop-ups that are shown; hidden ones that still exist are not counted.
int VisiblePopups() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<TFMsg*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

class DesktopNoticesTest : public testing::Test {
protected:
    // Each opener records a letter and the security id (T, D or S). FOpened therefore shows which
    // opener ran, and in what order.
    void SetUp() override {
        REQUIRE_SESSION_BUS();
        ASSERT_TRUE(FServer.start());
        Openers().SetStockOpener(QStringLiteral("ShowTimeMap"),
                                 [this](const QString& id) { FOpened << "T " + id; });
        Openers().SetStockOpener(QStringLiteral("ShowDetailInfo"),
                                 [this](const QString& id) { FOpened << "D " + id; });
        Openers().SetStockOpener(QStringLiteral("SelectStock"),
                                 [this](const QString& id) { FOpened << "S " + id; });
    }
    void TearDown() override {
        // The openers capture this, so they are cleared before the fixture goes away.
        Openers().Clear();
        CloseAlertPopups();
        QCoreApplication::processEvents();
    }
    // Waits for an exact total. The server keeps every Notify call it has received, so callers
    // pass a running count.
    bool WaitForNotices(size_t n) {
        return ProcessEventsUntil([&] { return FServer.callsOf(QStringLiteral("Notify")).size() == n; });
    }

    ScopedSettings FSettings;
    FakeNotificationServer FServer;
    QStringList FOpened;
};

TEST_F(DesktopNoticesTest, EveryAlertAlsoGoesToTheNotificationCentreWhileTheSettingIsOn) {
    const struct {
        bool notices;
        int remindType;
        int popups; // the program's own showing is unchanged
        int filed;
    } cases[] = {{true, 0, 1, 0}, {true, 1, 0, 1}, {false, 0, 1, 0}, {false, 1, 0, 1}};
    size_t sent = 0;
    for (const auto& c : cases) {
        FSettings.Change([&](TSettings& s) {
            s.DesktopNotices = c.notices;
            s.RemindType = c.remindType;
        });
        TFMsgLst box;
        box.ReceiveRemind(Alert(QStringLiteral("sh600000"), QStringLiteral("浦发银行")));
        // Only the two cases with notices on add a Notify call, so the count goes 1, 1, 2, 2.
        sent += c.notices ? 1 : 0;
        EXPECT_TRUE(WaitForNotices(sent)) << c.notices << c.remindType;
        EXPECT_EQ(VisiblePopups(), c.popups) << c.notices << c.remindType;
        EXPECT_EQ(box.MsgLst().Count(), c.filed) << c.notices << c.remindType;
        CloseAlertPopups();
    }
    // The arguments follow the Notify method of the notification spec: app name, replaced id,
    // icon, summary, body, actions, hints and timeout. Index 5 holds action keys paired with their
    // labels.
    const auto notify = FServer.callsOf(QStringLiteral("Notify")).at(0).arguments;
    ASSERT_EQ(notify.size(), 8);
    EXPECT_EQ(notify[0].toString(), "Vantelo");
    EXPECT_EQ(notify[3].toString(), QStringLiteral("提示"));
    EXPECT_EQ(notify[4].toString(), QStringLiteral("浦发银行 急升\n  3.1%"));
    EXPECT_EQ(notify[5].toStringList(),
              (QStringList{"timemap", QStringLiteral("分时图"), "detail", QStringLiteral("明细")}));
    EXPECT_EQ(notify[6].toMap().value("desktop-entry").toString(), "tickerly");
}

TEST_F(DesktopNoticesTest, ActionsOpenTheIntradayChartAndTheDetailWindowOfTheAlert) {
    FSettings.Change([](TSettings& s) { s.DesktopNotices = true; });
    TFMsgLst box;
    box.ReceiveRemind(Alert(QStringLiteral("sz000001"), QStringLiteral("平安银行")));
    ASSERT_TRUE(WaitForNotices(1));
    // Each notice keeps its own id, so an action on the first notice must open the first alert's
    // security, not the latest one.
    const uint first = FServer.lastId();
    box.ReceiveRemind(Alert(QStringLiteral("sh600000"), QStringLiteral("浦发银行")));
    ASSERT_TRUE(WaitForNotices(2));
    const uint second = FServer.lastId();
    ASSERT_NE(first, second);
    CloseAlertPopups();

    FServer.invokeAction(first, QStringLiteral("timemap"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FOpened.size() == 1; }));
    EXPECT_EQ(FOpened, QStringList{"T sz000001"});

    // "明细" makes the security the current one, as the pop-up's button does.
    FServer.invokeAction(second, QStringLiteral("detail"));
    // The detail action opens two entries, select and then detail, so the wait is for a total of
    // three.
    ASSERT_TRUE(ProcessEventsUntil([&] { return FOpened.size() == 3; }));
    EXPECT_EQ(FOpened, (QStringList{"T sz000001", "S sh600000", "D sh600000"}));

    // Another program's notice, and an action the program never offered.
    FServer.invokeAction(second + 100, QStringLiteral("timemap"));
    FServer.invokeAction(first, QStringLiteral("kline"));
    // The valid action comes last as a marker. Once the list reaches four entries, its last entry
    // shows that the wrong id and the unknown key added nothing before it.
    FServer.invokeAction(first, QStringLiteral("timemap"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FOpened.size() == 4; }));
    EXPECT_EQ(FOpened.last(), "T sz000001");
}

// The settings dialog's 系统设置 page, on a main window.
class DesktopNoticesSettingTest : public testing::Test {
protected:
    // The registry is redirected into the scoped directory, and message boxes are answered at
    // once. The main window gets a quote sender that does nothing and a hot-key service with no
    // keys.
    void SetUp() override {
        REQUIRE_SESSION_BUS();
        RedirectRegistryValues(FDir.file(QStringLiteral("registry.ini")));
        EnsureDataFiles();
        LoadSettings();
        SetMsgBoxHook([](TMsgBoxKind, const QString&) { return true; });
        TMainEnvironment env;
        env.Quotes = &FQuotes;
        env.GroupSender = [](TStockList&, const TQuoteRequest&) {};
        env.HotKeys = [](QObject* parent) { return std::make_unique<NoHotKeyService>(parent); };
        FMain = std::make_unique<TFMain>(std::move(env));
        FMain->CreateGrid();
    }
    void TearDown() override {
        // The dialog is destroyed first because it was built on *FMain.
        FDialog.reset();
        FMain.reset();
        Openers().Clear();
        SetMsgBoxHook({});
        RedirectRegistryValues(QString());
    }
    // The dialog is built on first use, so a test can start a notification server before the
    // dialog checks for the service.
    template <class T> T* Child(const char* name) {
        if (!FDialog)
            FDialog = std::make_unique<TFFormSetting>(*FMain);
        T* child = FDialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Stored() const {
        // "<missing>" tells an absent key apart from a stored "0".
        return IniReadString(ConfigIniFile(), QStringLiteral("LastInfo"), QStringLiteral("DesktopNotices"),
                             QStringLiteral("<missing>"));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    std::unique_ptr<TFMain> FMain;
    std::unique_ptr<TFFormSetting> FDialog;
};

// No server runs in this test, so the service is absent from the bus.
TEST_F(DesktopNoticesSettingTest, WithoutANotificationServiceTheSettingIsGreyedOutAndSaysWhy) {
    auto* box = Child<QCheckBox>("ckbDesktopNotices");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    const QString why = Child<QLabel>("lblDesktopNotices")->text();
    EXPECT_TRUE(why.contains("org.freedesktop.Notifications")) << why.toStdString();
}

TEST_F(DesktopNoticesSettingTest, OffByDefaultAndStoredWhenTicked) {
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    EXPECT_FALSE(Settings()->DesktopNotices);
    auto* box = Child<QCheckBox>("ckbDesktopNotices");
    ASSERT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(Child<QLabel>("lblDesktopNotices")->text().isEmpty());
    box->click();
    // Destroying the dialog comes before reading the file; the stored value is checked only after
    // that.
    FDialog.reset();
    EXPECT_EQ(Stored(), "1");
    EXPECT_TRUE(Settings()->DesktopNotices);
}
} // namespace
