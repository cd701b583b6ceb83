// The pop-up menu offers exactly what works, and its items do it.
#include "MainTestSupport.h"

#include "core/grid/StockGridModel.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "ui/ticker/MainActions.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>

namespace {
// Every item of the menu and its sub-menus, in order, by component name.
QStringList ItemNames(const QMenu* menu) {
    // Separators are skipped, and each item met must be enabled; a sub-menu's items follow its own
    // name.
    QStringList names;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        names << a->objectName();
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        if (a->menu())
            names << ItemNames(a->menu());
    }
    return names;
}

// The menu as text: items by component name, sub-menus as name[...], "|" a separator.
QString Layout(const QMenu* menu) {
    // Separators become "|" and a sub-menu nests its layout in brackets, e.g. "N4[b]".
    QStringList parts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            parts << "|";
        else if (a->menu())
            parts << a->objectName() + "[" + Layout(a->menu()) + "]";
        else
            parts << a->objectName();
    }
    return parts.join(' ');
}

// Lists the stock IDs of the sector's rows in row order.
QStringList SectorIds(const TBK* bk) {
    QStringList ids;
    for (const auto& row : bk->Rows())
        ids << row->StockID();
    return ids;
}

// Searches every QAction child, so items inside sub-menus are found too; returns null when no
// action has the name.
QAction* Item(const QMenu* menu, const QString& name) {
    for (QAction* a : menu->findChildren<QAction*>()) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}
} // namespace

class MainMenuTest : public MainWindowTest {};

// The menu comes from the rows alone: each row's section and sub-menus put
// it in place, in table order; a row without a place or without an action
// (its window does not exist) leaves no item, separator or empty sub-menu.
TEST(MenuFromRows, TheRowsPlacesLayOutTheMenu) {
    // Each sub-menu pairs an object name with a title; one title is checked below to show it is
    // taken from here.
    const TSubMenu view{"N4", u"查看"}, custom{"popCus", u"定制功能"}, data{"N5", u"数据"},
        help{"N8", u"帮助"};
    // Builds a row whose name is also its caption, placed in a menu section under a path of nested
    // sub-menus.
    const auto row = [](const char* name, int section, std::vector<TSubMenu> subs) {
        TActionRow r{name, QString::fromLatin1(name), {}, {}};
        r.Menu = {section, std::move(subs)};
        return r;
    };
    // hotKeyOnly has section -1, and the noWindow rows get no action below. None of them may leave
    // an item. Section 3 holds only noWindowEither, so it must add neither a separator nor an N8
    // sub-menu.
    const std::vector<TActionRow> rows{
        row("a", 0, {}),
        row("b", 0, {view}),
        row("noWindow", 0, {view}),
        row("c", 1, {}),
        row("hotKeyOnly", -1, {}),
        row("d", 1, {custom}),
        row("e", 1, {custom, data}),
        row("f", 1, {custom}),
        row("g", 2, {help}),
        row("noWindowEither", 3, {help}),
    };
    QMenu menu;
    QHash<QString, QAction*> actions;
    // Rows whose names start with noWindow get no action, as when their window does not exist.
    for (const TActionRow& r : rows) {
        if (QByteArray(r.Name).startsWith("noWindow"))
            continue;
        auto* action = new QAction(r.Caption, &menu);
        action->setObjectName(r.Name);
        actions.insert(r.Name, action);
    }
    LayOutMenu(&menu, rows, actions);
    // Trace: section 0 gives "a N4[b]". Section 1 gives "c popCus[d N5[e] f]", with d, e and f
    // sharing one popCus and e nested in N5 because its path lists both. Section 2 gives "N8[g]".
    // A "|" goes only between sections that produced items.
    EXPECT_EQ(Layout(&menu), "a N4[b] | c popCus[d N5[e] f] | N8[g]");
    EXPECT_EQ(Item(&menu, "N4")->menu()->title(), QStringLiteral("查看"));
}

TEST_F(MainMenuTest, OffersOnlyTheItemsWhoseWindowsExist) {
    auto main = NewMain();
    // With no optional windows registered, this is the whole menu, in order, sub-menu items
    // included.
    const QStringList expected{
        "mnDelSelfStock",
        "popExpandBK",
        "popCloseBK",
        "popShowBKTitle",
        "popHideBKTitle",
        "popReflesh",
        "N12",
        "popShowFieldTypw1",
        "popShowFieldTypw2",
        "popShowFieldTypw3",
        "popShowTitle",
        "popSHowHideForm",
        "popCus",
        "N5",
        "popExportSelfStock",
        "PopInPutSelfStock",
        "N8",
        "popHelp",
        "popVerInfo",
        "popkey",
        "popAbout",
        "popDownSoft",
        "popPellucidHome",
        "popExit",
    };
    EXPECT_EQ(ItemNames(main->MainPopupMenu()), expected);
    EXPECT_EQ(main->TrayIcon1()->contextMenu(), main->MainPopupMenu()) << "the tray opens the same menu";
}

TEST_F(MainMenuTest, SchemeItemsCarryTheirOwnNumbers) {
    auto main = NewMain();
    EXPECT_EQ(Item(main->MainPopupMenu(), "popShowFieldTypw1")->text(),
              QStringLiteral("显示字段方案1 Ctrl+1"));
    EXPECT_EQ(Item(main->MainPopupMenu(), "popShowFieldTypw2")->text(),
              QStringLiteral("显示字段方案2 Ctrl+2"));
    EXPECT_EQ(Item(main->MainPopupMenu(), "popShowFieldTypw3")->text(),
              QStringLiteral("显示字段方案3 Ctrl+3"));
}

TEST_F(MainMenuTest, WindowsJoinTheMenuOnceTheyExist) {
    auto main = NewMain();
    QWidget bk, unusual;
    int settingsShown = 0;
    // The windows and command are added after the window exists, yet their items must appear when
    // the menu is read.
    Openers().AddWindow(QStringLiteral("FBanKuai"), &bk);
    Openers().AddWindow(QStringLiteral("FUnusual"), &unusual);
    Openers().SetCommand(QStringLiteral("ShowSetForm"), [&] { ++settingsShown; });

    const QStringList names = ItemNames(main->MainPopupMenu());
    // The settings item is expected first once its command exists.
    EXPECT_EQ(names.first(), "popSetForm");
    for (const char* name : {"N4", "popBK", "popUnUnusual"})
        EXPECT_TRUE(names.contains(name)) << name;
    // Items whose windows were not registered must stay absent.
    for (const char* name : {"popAList", "popOverallView", "popDetailInfo", "N6"})
        EXPECT_FALSE(names.contains(name)) << name;

    Item(main->MainPopupMenu(), "popBK")->trigger();
    EXPECT_TRUE(bk.isVisible());
    Item(main->MainPopupMenu(), "popBK")->trigger();
    EXPECT_TRUE(bk.isVisible()) << "the menu shows the ranking, it does not toggle it";
    Item(main->MainPopupMenu(), "popSetForm")->trigger();
    EXPECT_EQ(settingsShown, 1);
}

TEST_F(MainMenuTest, SchemeSwitchStoresTheChoiceAndShowsItsFields) {
    // Scheme items are numbered from 1 but stored from 0: the second item stores ShowFieldType 1
    // and shows the field list saved under ShowFieldType1.
    IniWriteString(ConfigIniFile(), "LastInfo", "ShowFieldType1", "StockName;CurrentPrice");
    auto main = NewMain();
    Item(main->MainPopupMenu(), "popShowFieldTypw2")->trigger();
    EXPECT_EQ(IniReadInteger(ConfigIniFile(), "LastInfo", "ShowFieldType", -1), 1);
    EXPECT_EQ(Settings()->ShowFieldType, 1);
    EXPECT_EQ(main->GridModel()->ShowFieldS(), QStringLiteral("StockName;CurrentPrice"));

    // The keys do the same; the same scheme again changes nothing.
    ShowActive(*main);
    // Ctrl+1 selects index 0, which has no stored list, so the grid falls back to
    // DefaultShowFieldS.
    QTest::keyClick(main.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(Settings()->ShowFieldType, 0);
    EXPECT_EQ(main->GridModel()->ShowFieldS(), DefaultShowFieldS());
    QTest::keyClick(main.get(), Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Settings()->ShowFieldType, 0) << "Ctrl with the keypad's 1 is another command";
}

TEST_F(MainMenuTest, ExitAndHideItems) {
    auto main = NewMain();
    main->show();
    QSignalSpy exit(main.get(), &TFMain::exitRequested);
    Item(main->MainPopupMenu(), "popSHowHideForm")->trigger();
    EXPECT_FALSE(main->isVisible());
    Item(main->MainPopupMenu(), "popExit")->trigger();
    EXPECT_EQ(exit.count(), 1);
}

TEST_F(MainMenuTest, WindowKeysHideAndOpenTheHelpDocument) {
    auto main = NewMain();
    main->show();
    // With no help document in the data directory, the F1 release produces exactly one box naming
    // the file.
    QTest::keyRelease(main.get(), Qt::Key_F1);
    ASSERT_EQ(FBoxes.Shown.size(), 1) << "F1 looks for the help document";
    EXPECT_TRUE(FBoxes.Shown[0].Text.contains(QStringLiteral("帮助.doc")));
    QTest::keyRelease(main.get(), Qt::Key_Escape);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainMenuTest, WindowKeysDoTheMenuCommands) {
    QStringList opened;
    Openers().SetStockOpener(QStringLiteral("ShowStockSurvey"),
                             [&](const QString& id) { opened << "survey " + id; });
    Openers().SetStockOpener(QStringLiteral("ShowStockLX"),
                             [&](const QString& id) { opened << "related " + id; });
    QWidget search, ydDetail;
    Openers().AddWindow(QStringLiteral("FAddSelfStock"), &search);
    Openers().AddWindow(QStringLiteral("FYDDetail"), &ydDetail);
    auto main = NewMain();
    TStockGridModel& g = *main->GridModel();
    // Sector A becomes current and gets three stocks; B stays empty for the fallback case at the
    // end.
    TBK* a = g.AddBK(QStringLiteral("A"), true);
    TBK* b = g.AddBK(QStringLiteral("B"), false);
    for (const char* id : {"sh600001", "sh600002", "sh600003"})
        g.AddSelfStock(QLatin1String(id), a, true);
    g.SetCurStock(QStringLiteral("sh600002"));
    ShowActive(*main);
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QTest::keyClick(main.get(), key, mods);
    };

    // Each Ctrl key is paired with the state it must produce. The table runs in order, so E
    // expands both sectors before C collapses them, and the two T presses hide the title and then
    // show it again.
    const struct {
        Qt::Key key;
        std::function<bool()> holds;
    } shown[] = {
        {Qt::Key_E, [&] { return a->Expand() && b->Expand(); }},
        {Qt::Key_C, [&] { return !a->Expand() && !b->Expand(); }},
        {Qt::Key_H, [&] { return !g.ShowBKTitle(); }},
        {Qt::Key_S, [&] { return g.ShowBKTitle(); }},
        {Qt::Key_T, [&] { return !g.ShowTitle(); }},
        {Qt::Key_T, [&] { return g.ShowTitle(); }},
    };
    // The title starts shown, so the first Ctrl+T is expected to hide it.
    g.SetShowTitle(true);
    for (const auto& c : shown) {
        SCOPED_TRACE(c.key);
        press(c.key);
        EXPECT_TRUE(c.holds());
    }

    // The sectors are expanded and the current stock set again, because the keys above collapsed
    // the sectors and may have moved the selection.
    g.ExpandBK(true);
    g.SetCurStock(QStringLiteral("sh600002"));
    press(Qt::Key_X);
    press(Qt::Key_V);
    press(Qt::Key_F10, {});
    // Ctrl+X goes to the related-stock opener, while Ctrl+V and F10 both open the survey, each for
    // the current stock.
    EXPECT_EQ(opened, (QStringList{"related sh600002", "survey sh600002", "survey sh600002"}));
    press(Qt::Key_Y);
    EXPECT_TRUE(ydDetail.isVisible());
    // Ctrl+Y showed another window, so the main window is made active again before more keys are
    // sent to it.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));

    g.SetCurStock(QStringLiteral("sh600002"));
    // Delete removes the current stock from sector A, leaving the other two in their order.
    press(Qt::Key_Delete, {});
    EXPECT_EQ(SectorIds(a), (QStringList{"sh600001", "sh600003"}));

    // A sector without securities has no current one: the stock search instead.
    b->SetCurBK(true);
    ASSERT_TRUE(g.GetCurStock().isEmpty());
    // opened is cleared so the final check sees only what the following presses did.
    opened.clear();
    press(Qt::Key_X);
    EXPECT_TRUE(search.isVisible());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    press(Qt::Key_F10, {});
    EXPECT_FALSE(search.isVisible()) << "the search is toggled";
    EXPECT_TRUE(opened.isEmpty());
}
