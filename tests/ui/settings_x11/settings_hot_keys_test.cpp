// The settings dialog's hot-key page against the X server's real key grabs,
// with a second X client standing for another program.

#include "support/TestSupport.h"
#include "support/XDisplayEnvironment.h"
#include "support/x11/OtherXClient.h"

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
#include "ui/ticker/Main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <map>
#include <xcb/xcb.h>

namespace {
// Xvfb's default keymap puts Alt on Mod1.
constexpr uint16_t kAlt = XCB_MOD_MASK_1;
// Ctrl plus Alt (Mod1) as X modifier bits, used when the second client grabs Ctrl+Alt+D and
// Ctrl+Alt+S to test whether those combinations are free on the server.
constexpr uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// The desktop's own backend, counting the registrations per id.
class TCountingHotKeys : public HotKeyService {
public:
    explicit TCountingHotKeys(QObject* parent) : HotKeyService(parent), FInner(CreateHotKeyService(this)) {
        // The inner backend's activated signal is re-emitted from this wrapper, so the main
        // window, which holds only the wrapper, still sees key presses.
        connect(FInner.get(), &HotKeyService::activated, this, &HotKeyService::activated);
    }
    bool available() const override { return FInner->available(); }
    // Each call is counted before it is forwarded, including calls the server refuses, so the
    // tests see every registration attempt per id.
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override {
        ++Registrations[id];
        return FInner->registerHotKey(id, modifiers, qtKey);
    }
    void unregisterHotKey(int id) override { FInner->unregisterHotKey(id); }
    void unregisterAll() override { FInner->unregisterAll(); }

    // Key is the hot-key id as int, value is the number of registerHotKey calls; SetUp clears it
    // after the main window's startup registration.
    std::map<int, int> Registrations;

private:
    std::unique_ptr<HotKeyService> FInner;
};

class SettingsHotKeys : public testing::Test {
protected:
    void SetUp() override {
        // Skips the test when no X display is available; the steps below need one.
        REQUIRE_X_DISPLAY();
        // The registry values are redirected into the scoped test directory before LoadSettings,
        // so settings are read from and written to that directory.
        RedirectRegistryValues(FDir.file(QStringLiteral("registry.ini")));
        EnsureDataFiles();
        LoadSettings();
        // Answers every message box with true so no box waits for input.
        SetMsgBoxHook([](TMsgBoxKind, const QString&) { return true; });
        // The windows the detail and overall-view keys toggle.
        Openers().AddWindow(QStringLiteral("FDetailInfo"), &FDetail);
        Openers().AddWindow(QStringLiteral("FOverallView"), &FOverall);
        TMainEnvironment env;
        env.Quotes = &FQuotes;
        env.GroupSender = [](TStockList&, const TQuoteRequest&) {};
        // The main window owns the service; FHotKeys keeps a non-owning pointer to it for
        // counting.
        env.HotKeys = [this](QObject* parent) {
            auto service = std::make_unique<TCountingHotKeys>(parent);
            FHotKeys = service.get();
            return service;
        };
        FMain = std::make_unique<TFMain>(std::move(env));
        FMain->CreateGrid();
        FMain->RegisterHotKeys();
        ASSERT_TRUE(FMain->HotKeyRegistered(THotKey::hkDetail));
        FHotKeys->Registrations.clear();
        // A second X connection to the same display, standing for another program that competes
        // for key grabs.
        FOther = std::make_unique<OtherXClient>(XDisplayEnvironment::Instance()->display());
        ASSERT_TRUE(FOther->connected());
        // The dialog is built after the keys are registered and takes the main window.
        FDialog = std::make_unique<TFFormSetting>(*FMain);
    }
    void TearDown() override {
        // The dialog goes first because it refers to FMain; unregistering releases the X grabs
        // before the next test.
        FDialog.reset();
        if (FMain)
            FMain->UnregisterHotKeys();
        FMain.reset();
        Openers().Clear();
        SetMsgBoxHook({});
        RedirectRegistryValues(QString());
    }

    template <class T> T* Child(const char* name) {
        T* child = FDialog->findChild<T*>(QString::fromLatin1(name));
        // A missing child fails the test but null is still returned.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Press(THotKeyEdit* edit, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(edit, key, modifiers);
    }
    void Apply() { Child<QAbstractButton>("btnApplyHotKey")->click(); }
    QString StoredKey(const char* key) const {
        // "<missing>" marks a key never written to the HotKey section, apart from an empty value.
        return IniReadString(ConfigIniFile(), QStringLiteral("HotKey"), QString::fromLatin1(key),
                             QStringLiteral("<missing>"));
    }
    // The global key, typed on the display; true when `window` toggled.
    bool KeyToggles(const char* keys, QWidget& window) {
        // Visibility before the key press, compared after it to detect a toggle.
        const bool before = window.isVisible();
        if (!XDisplayEnvironment::Instance()->run(QStringLiteral("xdotool"),
                                                  {QStringLiteral("key"), QLatin1String(keys)}))
            return false;
        // True once the window's visibility flips, false if that does not happen within the 1500
        // limit.
        return ProcessEventsUntil([&] { return window.isVisible() != before; }, 1500);
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    QWidget FDetail;
    QWidget FOverall;
    TCountingHotKeys* FHotKeys = nullptr;
    std::unique_ptr<TFMain> FMain;
    std::unique_ptr<OtherXClient> FOther;
    std::unique_ptr<TFFormSetting> FDialog;
};

TEST_F(SettingsHotKeys, ApplyReRegistersOnlyTheChangedKey) {
    Press(Child<THotKeyEdit>("hkDetail"), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    Apply();
    // Only hkDetail is registered again, once; the unchanged keys get no registerHotKey call.
    EXPECT_EQ(FHotKeys->Registrations, (std::map<int, int>{{int(THotKey::hkDetail), 1}}));
    EXPECT_EQ(StoredKey("hkDetail"), "Ctrl+Alt+D");
    EXPECT_TRUE(Child<QLabel>("hkDetailReason")->text().isEmpty());

    EXPECT_TRUE(KeyToggles("ctrl+alt+d", FDetail));
    EXPECT_FALSE(KeyToggles("alt+x", FDetail)) << "the old key is let go";
    // The other client can now take Alt+X, which shows the main window released it.
    EXPECT_TRUE(FOther->grab(XK_x, kAlt));
    EXPECT_FALSE(FOther->grab(XK_z, kAlt)) << "the keys not changed are still held";

    // Applying again with nothing changed registers nothing.
    FHotKeys->Registrations.clear();
    Apply();
    EXPECT_TRUE(FHotKeys->Registrations.empty());
}

TEST_F(SettingsHotKeys, KeyHeldByAnotherProgramKeepsTheOldKeyAndSaysWhy) {
    // The other client holds Ctrl+Alt+D first, so the main window's grab of it fails.
    ASSERT_TRUE(FOther->grab(XK_d, kCtrlAlt));
    THotKeyEdit* edit = Child<THotKeyEdit>("hkDetail");
    Press(edit, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    Apply();
    const QString reason = Child<QLabel>("hkDetailReason")->text();
    EXPECT_TRUE(reason.contains(QStringLiteral("already taken by another program"))) << reason.toStdString();
    // The edit falls back to the key still in force.
    EXPECT_EQ(edit->ShortCut(), "Alt+X");
    EXPECT_EQ(StoredKey("hkDetail"), "<missing>");
    EXPECT_TRUE(FMain->HotKeyRegistered(THotKey::hkDetail));
    EXPECT_TRUE(KeyToggles("alt+x", FDetail)) << "the old key still works";
    // Alt+X is still held by the main window, so the other client's grab fails.
    EXPECT_FALSE(FOther->grab(XK_x, kAlt));

    // Closing does not try again what the page already refused.
    FDialog.reset();
    // After the dialog closes, the refused key is still not written.
    EXPECT_EQ(StoredKey("hkDetail"), "<missing>");
}

TEST_F(SettingsHotKeys, RestoringTheDefaultsBringsBackAltS) {
    Press(Child<THotKeyEdit>("hkOverallView"), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    Apply();
    ASSERT_EQ(StoredKey("hkOverallView"), "Ctrl+Alt+S");
    // Alt+S was released when the key changed; the ungrab hands it back so the defaults can take
    // it again.
    EXPECT_TRUE(FOther->grab(XK_s, kAlt));
    FOther->ungrab(XK_s, kAlt);

    Child<QAbstractButton>("btnDefaultHotKey")->click();
    EXPECT_EQ(Child<THotKeyEdit>("hkOverallView")->ShortCut(), "Alt+S");
    EXPECT_EQ(StoredKey("hkOverallView"), "Alt+S");
    EXPECT_TRUE(KeyToggles("alt+s", FOverall));
    // Restoring the defaults let go of Ctrl+Alt+S.
    EXPECT_TRUE(FOther->grab(XK_s, kCtrlAlt));
}
} // namespace
