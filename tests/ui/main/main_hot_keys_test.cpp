// The global hot keys: which are registered, what a key held elsewhere does,
// and what each registered key does.
#include "MainTestSupport.h"

#include "core/AppGlobals.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "ui/ticker/RunLogLines.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
// Reads log.txt from the data directory, returning empty text when it cannot be opened.
QString LogText() {
    QFile file(DataFile("log.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Stands for an alert pop-up: the hide-everything key finds them by class name.
class TFMsg : public QWidget {
    Q_OBJECT
};
} // namespace

class MainHotKeysTest : public MainWindowTest {};

TEST_F(MainHotKeysTest, RegistersTheKeysWhoseActionsExist) {
    auto main = NewMain();
    // With no extra windows or commands registered, only these three keys are expected, each with
    // its default shortcut.
    main->RegisterHotKeys();
    const std::map<int, QString> expected{{int(THotKey::hkMain), "Alt+Z"},
                                          {int(THotKey::hkExitTickerly), "Alt+Q"},
                                          {int(THotKey::hkHideAll), "Alt+D"}};
    EXPECT_EQ(FHotKeys->Registered, expected);
    EXPECT_TRUE(main->HotKeyFailures().isEmpty());

    QWidget bk;
    // Adding the sector window and the layout command makes the sector key and the four D keys
    // available to the next RegisterHotKeys.
    Openers().AddWindow(QStringLiteral("FBanKuai"), &bk);
    Openers().SetCommand(QStringLiteral("RebuildDetailLayout"), [] {});
    IniWriteString(ConfigIniFile(), "HotKey", "hkBK", "Ctrl+Shift+K");
    main->RegisterHotKeys();
    // The stored "Ctrl+Shift+K" comes back in HotKeyToShortCut's form, with Shift first.
    EXPECT_EQ(FHotKeys->Registered.at(int(THotKey::hkBK)), "Shift+Ctrl+K");
    for (THotKey k : {THotKey::hkD1, THotKey::hkD2, THotKey::hkD3, THotKey::hkD4})
        EXPECT_TRUE(main->HotKeyRegistered(k));
    // hkDetail stays unregistered because no detail window was added.
    EXPECT_FALSE(main->HotKeyRegistered(THotKey::hkDetail));
}

TEST_F(MainHotKeysTest, KeyHeldByAnotherProgramIsReportedOnceAndNotKept) {
    auto main = NewMain();
    // FHotKeys is set only when the window creates the service, so Held can be filled only after
    // this first call.
    main->RegisterHotKeys(); // creates the service
    FHotKeys->Held = {"Alt+D", "Alt+Q"};
    FBoxes.Shown.clear();
    main->RegisterHotKeys();
    // Processing events lets any queued report appear before the boxes and log lines are counted.
    QCoreApplication::processEvents();

    EXPECT_FALSE(main->HotKeyRegistered(THotKey::hkHideAll));
    EXPECT_FALSE(main->HotKeyRegistered(THotKey::hkExitTickerly));
    EXPECT_TRUE(main->HotKeyRegistered(THotKey::hkMain));
    EXPECT_EQ(main->HotKeyFailures().size(), 2);
    ASSERT_EQ(FBoxes.Shown.size(), 1) << "one message for all keys";
    EXPECT_TRUE(FBoxes.Shown[0].Text.contains("Alt+D"));
    EXPECT_TRUE(FBoxes.Shown[0].Text.contains("Alt+Q"));
    // Each refused key gives one run-log line, the exit key's first. The log file must carry the
    // service's reason text.
    ASSERT_EQ(RunLogLines().Count(), 2);
    EXPECT_TRUE(RunLogLines().Lines()[0].contains("TFMain.RegisterHotKeys     Alt+Q (hkExitTickerly)"));
    EXPECT_TRUE(LogText().contains("Alt+D (hkHideAll): Alt+D is already taken by another program"));

    QSignalSpy exit(main.get(), &TFMain::exitRequested);
    // Pressing an id whose registration failed must not reach its action.
    FHotKeys->Press(int(THotKey::hkExitTickerly));
    EXPECT_EQ(exit.count(), 0) << "a key that was not had does nothing";
}

TEST_F(MainHotKeysTest, DesktopWithoutHotKeysIsNotedInTheRunLogOnly) {
    auto main = NewMain();
    main->RegisterHotKeys();
    // With the service unavailable, every registration fails with the same reason. That reason
    // must appear as a single run-log line, and no box may be shown.
    FHotKeys->Available = false;
    FBoxes.Shown.clear();
    RunLogLines().Clear();
    main->RegisterHotKeys();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    ASSERT_EQ(RunLogLines().Count(), 1);
    EXPECT_TRUE(RunLogLines().Lines()[0].endsWith("hot keys are unavailable on this desktop"));
}

TEST_F(MainHotKeysTest, KeysDoTheirActions) {
    auto main = NewMain();
    QWidget bk;
    // Counts calls of the layout command, expected once for each press of hkD2.
    int rebuilt = 0;
    Openers().AddWindow(QStringLiteral("FBanKuai"), &bk);
    Openers().SetCommand(QStringLiteral("RebuildDetailLayout"), [&] { ++rebuilt; });
    main->RegisterHotKeys();
    main->show();

    FHotKeys->Press(int(THotKey::hkMain));
    EXPECT_FALSE(main->isVisible());
    FHotKeys->Press(int(THotKey::hkMain));
    EXPECT_TRUE(main->isVisible());
    FHotKeys->Press(int(THotKey::hkBK));
    EXPECT_TRUE(bk.isVisible());
    FHotKeys->Press(int(THotKey::hkBK));
    EXPECT_FALSE(bk.isVisible());

    // hkD2 toggles lotD2 in the config file. The two reads use opposite defaults, so each check
    // fails unless a value was really written.
    FHotKeys->Press(int(THotKey::hkD2));
    EXPECT_FALSE(IniReadBool(ConfigIniFile(), "LastInfo", "lotD2", true));
    FHotKeys->Press(int(THotKey::hkD2));
    EXPECT_TRUE(IniReadBool(ConfigIniFile(), "LastInfo", "lotD2", false));
    EXPECT_EQ(rebuilt, 2);

    QSignalSpy exit(main.get(), &TFMain::exitRequested);
    FHotKeys->Press(int(THotKey::hkExitTickerly));
    EXPECT_EQ(exit.count(), 1);
}

TEST_F(MainHotKeysTest, HideEverythingHidesMarketWindowsAndClosesAlertPopups) {
    auto main = NewMain();
    QWidget bk, search;
    // Only windows added with HiddenByHideAll are hidden; the search window is added without it.
    Openers().AddWindow(QStringLiteral("FBanKuai"), &bk, {.HiddenByHideAll = true});
    Openers().AddWindow(QStringLiteral("FAddSelfStock"), &search);
    main->RegisterHotKeys();
    main->show();
    bk.show();
    search.show();
    // Three pop-ups check that every one is closed, not just the first found.
    std::vector<std::unique_ptr<TFMsg>> popups(3);
    for (auto& p : popups) {
        p = std::make_unique<TFMsg>();
        p->show();
    }

    FHotKeys->Press(int(THotKey::hkHideAll));

    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(bk.isVisible());
    EXPECT_TRUE(search.isVisible()) << "the stock search is not a market window";
    for (auto& p : popups)
        EXPECT_FALSE(p->isVisible());
}

TEST_F(MainHotKeysTest, UnregisterReleasesEveryKey) {
    auto main = NewMain();
    main->RegisterHotKeys();
    main->UnregisterHotKeys();
    // After UnregisterHotKeys the service holds no ids, and the window reports even the main key
    // as not registered.
    EXPECT_TRUE(FHotKeys->Registered.empty());
    EXPECT_FALSE(main->HotKeyRegistered(THotKey::hkMain));
}

#include "main_hot_keys_test.moc"
