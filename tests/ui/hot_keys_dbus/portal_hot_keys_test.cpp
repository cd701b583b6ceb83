// The global hot keys in a Wayland session, through a desktop portal that
// the test serves on the private session bus: the backend chosen, the calls
// the program makes, what an Activated signal does, and how keys the desktop
// refuses or assigns otherwise are shown.

#include "FakePortal.h"

#include "support/TestSupport.h"
#include "support/dbus/PrivateSessionBus.h"

#include "core/cycle/QuoteRequests.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "core/settings/RegistryValues.h"
#include "platform/HotKeyService.h"
#include "ui/base/MsgBoxes.h"
#include "ui/base/Openers.h"
#include "ui/settings/FormSetting.h"
#include "ui/settings/HotKeyEdit.h"
#include "ui/ticker/HotKeyTable.h"
#include "ui/ticker/Main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {
// Sets or clears one environment variable for a test's lifetime.
class ScopedEnv {
public:
    // The old value and whether the variable was set are captured before any change. A null
    // QByteArray unsets the variable, while an empty non-null one sets it to empty.
    ScopedEnv(const char* name, const QByteArray& value)
        : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        // The variable is restored only if it existed before; otherwise it is removed, so a
        // variable set only by the test leaves nothing behind.
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    QByteArray FOld;
    bool FHad;
};

class PortalHotKeys : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_SESSION_BUS();
        // Registry values go to a file in the test's own data directory, so one test's settings
        // cannot leak into another.
        RedirectRegistryValues(FDir.file(QStringLiteral("registry.ini")));
        EnsureDataFiles();
        LoadSettings();
        // Every message-box text is recorded so a test can check what would have been shown,
        // including boxes that arrive after event processing.
        SetMsgBoxHook([this](TMsgBoxKind, const QString& text) {
            FMessages.append(text);
            return true;
        });
        // Every window a global key leads to, so all fourteen are asked for.
        const std::pair<const char*, QWidget*> windows[] = {
            {"FAddSelfStock", &FAddSelfStock}, {"FBanKuai", &FBanKuai},
            {"FUnusual", &FUnusual},           {"FAList", &FAList},
            {"FOverallView", &FOverall},       {"FMsgLst", &FMsgLst},
            {"FDetailInfo", &FDetail}};
        for (const auto& [name, window] : windows)
            Openers().AddWindow(QLatin1String(name), window);
        Openers().SetStockOpener(QStringLiteral("ShowDetailInfo"), [](const QString&) {});
        Openers().SetCommand(QStringLiteral("RebuildDetailLayout"), [] {});
    }
    void TearDown() override {
        // The dialog was built from *FMain, so it has to go first. The hot keys are unregistered
        // while the main window still exists.
        FDialog.reset();
        if (FMain)
            FMain->UnregisterHotKeys();
        FMain.reset();
        Openers().Clear();
        SetMsgBoxHook({});
        RedirectRegistryValues(QString());
    }

    bool StartPortal(const FakePortal::Verdicts& verdicts = {}) {
        // Each call makes a new portal, and replacing FPortal destroys any earlier one, so only
        // one is ever serving.
        FPortal = std::make_unique<FakePortal>();
        FPortal->setVerdicts(verdicts);
        return FPortal->start();
    }
    // The main window with the desktop's own hot-key backend, after the
    // desktop's verdict on its keys.
    void StartMain() {
        TMainEnvironment env;
        env.Quotes = &FQuotes;
        // The group sender does nothing, so the main window needs no quote source beyond FQuotes.
        env.GroupSender = [](TStockList&, const TQuoteRequest&) {};
        FMain = std::make_unique<TFMain>(std::move(env));
        FMain->CreateGrid();
        FMain->RegisterHotKeys();
        // The portal backend has to be chosen here. Otherwise the later checks would be testing a
        // different backend.
        ASSERT_TRUE(FMain->HotKeys()->desktopAssignsKeys());
        ASSERT_TRUE(WaitForVerdict());
    }
    bool WaitForVerdict() {
        // The verdict is in once no hot-key binding is still Pending. It holds whether the desktop
        // assigned, refused or declined the keys.
        return ProcessEventsUntil([this] {
            for (const THotKeyDef& def : HotKeyDefs())
                if (FMain->HotKeys()->binding(int(def.Key)).state == HotKeyBinding::State::Pending)
                    return false;
            return true;
        });
    }
    template <class T> T* Child(const char* name) {
        T* child = FDialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Reason(const char* setting) {
        if (!FDialog)
            FDialog = std::make_unique<TFFormSetting>(*FMain);
        // The reason label is the setting name plus "Reason", e.g. "hkBK" gives "hkBKReason". The
        // dialog is created on first use and then reused.
        return Child<QLabel>((std::string(setting) + "Reason").c_str())->text();
    }
    // The shortcuts of the last BindShortcuts: id -> (description, preferred trigger).
    std::vector<std::tuple<QString, QString, QString>> LastBound() const {
        std::vector<std::tuple<QString, QString, QString>> bound;
        // With no BindShortcuts yet, the result is empty. Otherwise argument 1 of the last call is
        // read, each entry being an id and a property map.
        const auto binds = FPortal->callsOf(QStringLiteral("BindShortcuts"));
        if (binds.empty())
            return bound;
        for (const QVariant& entry : binds.back().arguments.value(1).toList()) {
            const QVariantMap properties = entry.toList().value(1).toMap();
            bound.emplace_back(entry.toList().value(0).toString(), properties.value("description").toString(),
                               properties.value("preferred_trigger").toString());
        }
        return bound;
    }

    // Members are destroyed in reverse order, so the dialog, main window and portal go before
    // these variables are restored.
    ScopedEnv FSession{"XDG_SESSION_TYPE", "wayland"};
    ScopedEnv FWayland{"WAYLAND_DISPLAY", QByteArray()};
    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    QWidget FAddSelfStock, FBanKuai, FUnusual, FAList, FOverall, FMsgLst, FDetail;
    QStringList FMessages;
    std::unique_ptr<FakePortal> FPortal;
    std::unique_ptr<TFMain> FMain;
    std::unique_ptr<TFFormSetting> FDialog;
};

TEST_F(PortalHotKeys, ThePortalServesOnlyAWaylandSessionWhoseDesktopOffersIt) {
    const struct {
        const char* sessionType;
        const char* waylandDisplay;
        bool portalServed;
        bool portalChosen;
    } cases[] = {
        {"wayland", nullptr, true, true}, {"tty", "wayland-0", true, true},   {"x11", nullptr, true, false},
        {nullptr, nullptr, true, false},  {"wayland", nullptr, false, false},
    };
    for (const auto& c : cases) {
        // These inner ScopedEnvs override the fixture's for one case and restore them at the end
        // of each iteration.
        ScopedEnv type("XDG_SESSION_TYPE", c.sessionType ? QByteArray(c.sessionType) : QByteArray());
        ScopedEnv display("WAYLAND_DISPLAY", c.waylandDisplay ? QByteArray(c.waylandDisplay) : QByteArray());
        // Resetting the portal first means a case with portalServed false has no service on the
        // bus.
        FPortal.reset();
        if (c.portalServed) {
            ASSERT_TRUE(StartPortal());
        }
        const auto service = CreateHotKeyService();
        EXPECT_EQ(service->desktopAssignsKeys(), c.portalChosen)
            << (c.sessionType ? c.sessionType : "-") << " " << (c.waylandDisplay ? c.waylandDisplay : "-")
            << " served " << c.portalServed;
    }
}

TEST_F(PortalHotKeys, AsksForTheFourteenKeysInOneSessionAndOneBinding) {
    ASSERT_TRUE(StartPortal());
    StartMain();
    QStringList members;
    for (const auto& call : FPortal->calls())
        members << call.member;
    // The desktop entry is named first, then whether the interface exists.
    EXPECT_EQ(members, (QStringList{"Register", "Get", "CreateSession", "BindShortcuts"}));
    EXPECT_EQ(FPortal->calls()[0].arguments.value(0).toString(), "tickerly");

    const auto bind = FPortal->callsOf(QStringLiteral("BindShortcuts")).at(0);
    EXPECT_EQ(bind.arguments.value(0).toString(), FPortal->session());
    const auto bound = LastBound();
    // The fourteen keys are bound in HotKeyDefs order, so index i of the list lines up with index
    // i of the definitions.
    ASSERT_EQ(bound.size(), size_t(kHotKeyCount));
    const QStringList triggers{"ALT+z", "ALT+x", "ALT+c", "ALT+v", "ALT+b", "ALT+a", "ALT+q",
                               "ALT+d", "ALT+w", "ALT+1", "ALT+2", "ALT+3", "ALT+4", "ALT+s"};
    for (size_t i = 0; i < bound.size(); ++i) {
        const auto& [id, description, trigger] = bound[i];
        EXPECT_EQ(id, QLatin1String(HotKeyDefs()[i].Setting));
        EXPECT_FALSE(description.isEmpty()) << id.toStdString();
        EXPECT_EQ(trigger, triggers[int(i)]) << id.toStdString();
        EXPECT_TRUE(FMain->HotKeyRegistered(HotKeyDefs()[i].Key)) << id.toStdString();
    }
    EXPECT_EQ(std::get<1>(bound[0]), QStringLiteral("主窗口显示/隐藏"));
    EXPECT_TRUE(FMain->HotKeyFailures().isEmpty());
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(PortalHotKeys, ActivatedOpensTheWindowOfItsKey) {
    ASSERT_TRUE(StartPortal());
    StartMain();
    const struct {
        const char* id;
        QWidget* window;
    } cases[] = {
        {"hkBK", &FBanKuai}, {"hkOverallView", &FOverall}, {"hkUnUsual", &FUnusual}, {"hkDetail", &FDetail}};
    // Each case opens exactly one window and hides it afterwards, so the next case's visibility
    // checks start from all hidden.
    for (const auto& c : cases) {
        FPortal->activate(QLatin1String(c.id));
        EXPECT_TRUE(ProcessEventsUntil([&] { return c.window->isVisible(); })) << c.id;
        for (QWidget* other : {&FBanKuai, &FOverall, &FUnusual, &FAList, &FAddSelfStock, &FDetail})
            if (other != c.window) {
                EXPECT_FALSE(other->isVisible()) << c.id;
            }
        c.window->hide();
    }
}

TEST_F(PortalHotKeys, RefusedAndReassignedKeysAreShownAsSuch) {
    FakePortal::Verdicts verdicts;
    verdicts.refused = {QStringLiteral("hkBK")};
    verdicts.assigned = {{QStringLiteral("hkDetail"), QStringLiteral("Ctrl+Alt+X")},
                         {QStringLiteral("hkAList"), QStringLiteral("Super+B")}};
    ASSERT_TRUE(StartPortal(verdicts));
    StartMain();

    EXPECT_FALSE(FMain->HotKeyRegistered(THotKey::hkBK));
    // Only the refused key counts as a failure. The keys the desktop gave other triggers are not
    // failures.
    ASSERT_EQ(FMain->HotKeyFailures().size(), 1);
    EXPECT_TRUE(FMain->HotKeyFailures()[0].startsWith("Alt+C (hkBK): "))
        << FMain->HotKeyFailures()[0].toStdString();
    EXPECT_TRUE(ProcessEventsUntil([&] { return FMessages.size() == 1; }));
    EXPECT_TRUE(FMessages.value(0).contains("Alt+C (hkBK)"));
    // A key given another trigger still works, by the desktop's key.
    EXPECT_TRUE(FMain->HotKeyRegistered(THotKey::hkDetail));

    EXPECT_TRUE(Reason("hkBK").startsWith(QStringLiteral("桌面未分配此热键")))
        << Reason("hkBK").toStdString();
    EXPECT_EQ(Reason("hkDetail"), QStringLiteral("桌面改为 Ctrl+Alt+X"));
    EXPECT_EQ(Reason("hkAList"), QStringLiteral("桌面改为 Super+B"));
    // hkMain was given the trigger it asked for, so its label stays empty until the change below.
    EXPECT_EQ(Reason("hkMain"), QString()) << "a key given as asked needs no word";
    EXPECT_NE(Child<QLabel>("lblDesktopAssignsKeys"), nullptr);

    // The user changes a key in the desktop's settings; the page follows.
    FPortal->changeTrigger(QStringLiteral("hkMain"), QStringLiteral("Ctrl+Alt+Z"));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !Reason("hkMain").isEmpty(); }));
    EXPECT_EQ(Reason("hkMain"), QStringLiteral("桌面改为 Ctrl+Alt+Z"));

    // The refused key's Activated (from a desktop that sends it anyway) does nothing.
    FPortal->activate(QStringLiteral("hkBK"));
    // The second activation is a marker. Signals from one connection arrive in order, so once
    // FOverall shows, the hkBK signal has been handled too.
    FPortal->activate(QStringLiteral("hkOverallView"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FOverall.isVisible(); }));
    EXPECT_FALSE(FBanKuai.isVisible());
}

TEST_F(PortalHotKeys, ADeclinedRequestLeavesEveryKeyRefused) {
    FakePortal::Verdicts verdicts;
    // A nonzero response carries no shortcuts, so none of the fourteen keys gets a binding.
    verdicts.response = 1;
    ASSERT_TRUE(StartPortal(verdicts));
    StartMain();
    for (const THotKeyDef& def : HotKeyDefs())
        EXPECT_FALSE(FMain->HotKeyRegistered(def.Key)) << def.Setting;
    EXPECT_EQ(FMain->HotKeyFailures().size(), kHotKeyCount);
    EXPECT_TRUE(Reason("hkMain").contains("declined")) << Reason("hkMain").toStdString();
}

TEST_F(PortalHotKeys, ChangingAKeyOnThePageBindsTheSetAgainWithTheNewKey) {
    ASSERT_TRUE(StartPortal());
    StartMain();
    FDialog = std::make_unique<TFFormSetting>(*FMain);
    // Ctrl+Alt+D is typed into the hkDetail editor and then applied. The label shows the pending
    // text before the portal answers.
    QTest::keyClick(Child<THotKeyEdit>("hkDetail"), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    Child<QAbstractButton>("btnApplyHotKey")->click();
    EXPECT_EQ(Reason("hkDetail"), QStringLiteral("等待桌面分配"));
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return FPortal->callsOf(QStringLiteral("BindShortcuts")).size() == 2; }));
    ASSERT_TRUE(WaitForVerdict());

    const auto bound = LastBound();
    ASSERT_EQ(bound.size(), size_t(kHotKeyCount));
    // This indexes by the hkDetail enum value, which relies on the bound list following THotKey
    // order. The new key goes out as preferred trigger "CTRL+ALT+d".
    EXPECT_EQ(std::get<2>(bound[size_t(THotKey::hkDetail)]), "CTRL+ALT+d");
    EXPECT_EQ(FPortal->callsOf(QStringLiteral("CreateSession")).size(), 2u);
    // Rebinding opens a second session and closes the first, rather than binding twice in one
    // session.
    EXPECT_EQ(FPortal->callsOf(QStringLiteral("Close")).size(), 1u) << "the first session is closed";
    EXPECT_EQ(Reason("hkDetail"), QString());
    EXPECT_TRUE(FMain->HotKeyRegistered(THotKey::hkDetail));
    // The new key is saved in the desktop's spelling, "Ctrl+Alt+D".
    EXPECT_EQ(IniReadString(ConfigIniFile(), QStringLiteral("HotKey"), QStringLiteral("hkDetail"), QString()),
              "Ctrl+Alt+D");
}
} // namespace
