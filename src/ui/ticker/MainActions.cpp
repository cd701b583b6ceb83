/*
 * Builds the one table of commands the main window offers. Each row holds a component name, a
 * caption, an optional global hot key, optional window keys and a place in the pop-up menu, plus
 * factories (TMakeHandler) that turn a TFMain into a handler. A factory runs when the menu and
 * keys are built. It returns an empty handler when the window, opener, command or dialog it needs
 * is missing, so that item can be left out. The handlers it returns keep the TFMain by reference
 * and do the work later. MainActionRows builds the table once, and the lookups search it from the
 * first row on.
 */
#include "ui/ticker/MainActions.h"

#include "core/grid/StockGridModel.h"
#include "platform/Opener.h"
#include "ui/base/MsgBoxes.h"
#include "ui/base/Openers.h"
#include "ui/ticker/Main.h"
#include "ui/ticker/MakerInfo.h"

#include <QUrl>

namespace {
using THandler = TActionRow::THandler;
using TMakeHandler = TActionRow::TMakeHandler;

// Turns a UTF-16 literal into a QString; every Chinese caption of the table goes through it.
QString Str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The factory never returns empty, so the item always exists. The handler keeps the window by
// reference and must not be called after that TFMain is gone.
TMakeHandler Always(std::function<void(TFMain&)> fn) {
    return [call = std::move(fn)](TFMain& main) -> THandler { return [&main, call] { call(main); }; };
}

// The model is looked up each time the handler runs, not when it is made. After FreeGrid the
// handler does nothing, and after CreateGrid it reaches the new model.
TMakeHandler OnModel(std::function<void(TStockGridModel&)> fn) {
    return Always([call = std::move(fn)](TFMain& main) {
        if (TStockGridModel* model = main.GridModel())
            call(*model);
    });
}

// A window of Openers(): shown, toggled, or shown only when hidden.
enum class TWindowAct { Show, Toggle, ShowWhenHidden };

// The window is looked up once, at build time, and an absent one gives an empty handler. The
// QPointer is checked before visibility is read, so ShowWhenHidden does nothing once the window
// has been deleted.
TMakeHandler OnWindow(const char* name, TWindowAct act) {
    return [windowName = QString::fromLatin1(name), act](TFMain&) -> THandler {
        QWidget* window = Openers().Window(windowName);
        if (!window)
            return {};
        return [w = QPointer<QWidget>(window), act] {
            // For example, ShowWhenHidden does nothing while the window is visible, whereas Show
            // calls ShowAndRaise again either way.
            if (act == TWindowAct::Toggle)
                ToggleWindow(w);
            else if (act == TWindowAct::Show || (w && !w->isVisible()))
                ShowAndRaise(w);
        };
    };
}

// The handler is whatever Openers() has registered under the name, and it is empty when nothing
// has.
TMakeHandler OnCommand(const char* name) {
    return [commandName = QString::fromLatin1(name)](TFMain&) -> THandler {
        return Openers().Command(commandName);
    };
}

// An opener for the ticker's current security.
TMakeHandler ForCurrent(const char* name) {
    // CurrentStock is read when the handler runs, so it follows the grid's selection at that
    // moment. It may hand the opener an empty id.
    return [openerName = QString::fromLatin1(name)](TFMain& main) -> THandler {
        const auto open = Openers().StockOpener(openerName);
        if (!open)
            return {};
        return [&main, open] { open(main.CurrentStock()); };
    };
}

// Related stocks and the survey are about a security; without one the user
// is offered the stock search instead.
TMakeHandler ForCurrentOrSearch(TOpeners::TStockOpener (*opener)()) {
    // The opener is fetched at build time only to test that it exists. It is fetched again at each
    // run, so the handler uses the opener registered at that time. OpenForStock decides between
    // the security and the stock search.
    return [opener](TFMain& main) -> THandler {
        if (!opener())
            return {};
        return [&main, opener] { main.OpenForStock(opener(), main.CurrentStock()); };
    };
}

// Unlike ForCurrentOrSearch, this does nothing when there is no current security; there is no
// search fallback.
TMakeHandler ChartForCurrent(TOpeners::TStockOpener (*opener)()) {
    return [opener](TFMain& main) -> THandler {
        if (!opener())
            return {};
        return [&main, opener] {
            const QString id = main.CurrentStock();
            const auto open = opener();
            if (open && !id.isEmpty())
                open(id);
        };
    };
}

// The `more` argument adds modifiers on top of Ctrl, for example KeypadModifier for the keypad's
// 1.
QKeySequence Ctrl(Qt::Key key, Qt::KeyboardModifiers more = {}) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier | more, key));
}

// A row with the main-window keys that its caption names.
TActionRow WithKeys(QList<QKeySequence> keys, TActionRow row, TMakeHandler keyHandler = {}) {
    // The optional keyHandler is a second factory kept for the window keys, beside the row's own
    // handler.
    row.WindowKeys = std::move(keys);
    row.WindowKeyHandler = std::move(keyHandler);
    return row;
}

// The pop-up menu's sub-menus.
constexpr TSubMenu kSectorMenu{"N6", u"板块操作"};
constexpr TSubMenu kViewMenu{"N4", u"查看"};
constexpr TSubMenu kSchemeMenu{"N12", u"切换显示字段方案"};
constexpr TSubMenu kCustomMenu{"popCus", u"定制功能"};
constexpr TSubMenu kDataMenu{"N5", u"数据"};
constexpr TSubMenu kHelpMenu{"N8", u"帮助"};

// A row with its place in the pop-up menu.
TActionRow InMenu(int section, TActionRow row, std::vector<TSubMenu> subMenus = {}) {
    // The section number groups the rows for the menu, and subMenus is the chain of sub-menus the
    // item is placed under.
    row.Menu = {section, std::move(subMenus)};
    return row;
}

TActionRow FieldSchemeRow(int n) {
    // Worked case n = 1: the key is Ctrl+2 (Key_1 + 1), the caption is "显示字段方案2 Ctrl+2" (both %1
    // become 2), and the handler calls SwitchShowFieldType(1). The user sees scheme numbers that
    // are n + 1.
    static const char* const names[] = {"popShowFieldTypw1", "popShowFieldTypw2", "popShowFieldTypw3"};
    return InMenu(
        5,
        WithKeys({Ctrl(Qt::Key(Qt::Key_1 + n))},
                 {names[n], QStringLiteral("显示字段方案%1 Ctrl+%1").arg(n + 1), {}, Always([n](TFMain& m) {
                      m.SwitchShowFieldType(n);
                  })}),
        {kSchemeMenu});
}

TMakeHandler DetailSection(int n) {
    return [n](TFMain& main) -> THandler {
        // The row exists only while the "RebuildDetailLayout" command is registered. The handler
        // itself only calls ToggleDetailSection.
        if (!Openers().Command(QStringLiteral("RebuildDetailLayout")))
            return {};
        return [&main, n] { main.ToggleDetailSection(n); };
    };
}

// The order of this vector is the order FindActionRow and ActionRowForHotKey search, so the first
// matching row wins.
std::vector<TActionRow> Rows() {
    return {
        InMenu(0, {"popSetForm", Str(u"界面设置"), {}, OnCommand("ShowSetForm")}),
        InMenu(0, {"popRemind", Str(u"提醒设置"), {}, ForCurrent("ShowRemind")}),
        InMenu(0, {"popStockPro", Str(u"成本/盈利"), {}, ForCurrent("ShowStockPro")}),
        InMenu(1, {"popStockSelection", Str(u"选股器"), {}, OnCommand("ShowStockSelection")}),
        InMenu(1, {"popPools", Str(u"股票池"), {}, OnCommand("ShowPools")}),
        InMenu(2, {"popAddSelfStock",
                   Str(u"添加自选股 ALT+A"),
                   THotKey::hkAddSelfStock,
                   OnWindow("FAddSelfStock", TWindowAct::Toggle),
                   {},
                   Str(u"查询/添加自选股窗口显示/隐藏")}),
        InMenu(2, WithKeys({QKeySequence(Qt::Key_Delete)},
                           {"mnDelSelfStock", Str(u"删除自选股 Delete"), {}, OnModel([](TStockGridModel& g) {
                                // Deletes whichever security is current when the key or item is
                                // used, not the one at build time.
                                g.DelSelfStock(g.GetCurStock());
                            })})),
        InMenu(2,
               {"popAddType",
                Str(u"添加板块"),
                {},
                [](TFMain& main) -> THandler {
                    // Without the sector name dialog the factory returns empty, and so the add and
                    // rename items are left out.
                    if (!main.Environment().AskBKName)
                        return {};
                    return [&main] { main.AddSector(); };
                }},
               {kSectorMenu}),
        InMenu(2,
               {"popEditBK",
                Str(u"编辑板块"),
                {},
                [](TFMain& main) -> THandler {
                    if (!main.Environment().AskBKName)
                        return {};
                    return [&main] { main.RenameSector(); };
                }},
               {kSectorMenu}),
        InMenu(2,
               {"popDelType",
                Str(u"删除板块"),
                {},
                [](TFMain& main) -> THandler {
                    // Deleting a sector can need the move dialog for its rows, so the item exists
                    // only when ChooseMoveTarget is set. The OnModel factory is applied to `main`
                    // at once to produce the handler.
                    if (!main.Environment().ChooseMoveTarget)
                        return {};
                    return OnModel([](TStockGridModel& g) { g.DelBK(g.GetCurBK(), true); })(main);
                }},
               {kSectorMenu}),
        InMenu(3, WithKeys({Ctrl(Qt::Key_E)},
                           {"popExpandBK", Str(u"+展开所有板块(Ctrl+E)"), {}, OnModel([](TStockGridModel& g) {
                                g.ExpandBK(true);
                            })})),
        InMenu(3, WithKeys({Ctrl(Qt::Key_C)},
                           {"popCloseBK", Str(u"-收缩所有板块(Ctrl+C)"), {}, OnModel([](TStockGridModel& g) {
                                g.ExpandBK(false);
                            })})),
        InMenu(3, WithKeys({Ctrl(Qt::Key_S)}, {"popShowBKTitle",
                                               Str(u"显示板块标题(Ctrl+S)"),
                                               {},
                                               OnModel([](TStockGridModel& g) { g.SetShowBKTitle(true); })})),
        InMenu(3,
               WithKeys({Ctrl(Qt::Key_H)},
                        {"popHideBKTitle", Str(u"隐藏板块标题(Ctrl+H)"), {}, OnModel([](TStockGridModel& g) {
                             g.SetShowBKTitle(false);
                         })})),
        InMenu(4, WithKeys({QKeySequence(Qt::Key_F5)},
                           {"popReflesh", Str(u"刷新"), {}, Always([](TFMain& m) { m.ManualRefresh(); })})),
        InMenu(4,
               WithKeys({Ctrl(Qt::Key_V), QKeySequence(Qt::Key_F10)}, {"popStockSurvey",
                                                                       Str(u"查看个股概况 Ctrl+V(或F10)"),
                                                                       {},
                                                                       ForCurrentOrSearch(ShowStockSurvey)}),
               {kViewMenu}),
        InMenu(4,
               WithKeys({Ctrl(Qt::Key_X)},
                        {"popXG", Str(u"个股相关联想 Ctrl+X"), {}, ForCurrentOrSearch(ShowStockLX)}),
               {kViewMenu}),
        InMenu(4,
               {"popDetailInfo", Str(u"个股即时行情明细 ALT+X"), THotKey::hkDetail,
                [](TFMain&) -> THandler {
                    // The menu item opens the detail window with an empty id, while the row's
                    // other factory toggles FDetailInfo.
                    const auto open = ShowDetailInfo();
                    if (!open)
                        return {};
                    return [open] { open(QString()); };
                },
                OnWindow("FDetailInfo", TWindowAct::Toggle), Str(u"详细窗口显示/隐藏")},
               {kViewMenu}),
        InMenu(4, {"popTimeMap", Str(u"分时图 Ctrl+左键"), {}, ChartForCurrent(ShowTimeMap)}, {kViewMenu}),
        InMenu(4, {"popKMap", Str(u"K线图  Shift+左键"), {}, ChartForCurrent(ShowKMap)}, {kViewMenu}),
        InMenu(4,
               {"popBK", Str(u"板块排行 ALT+C"), THotKey::hkBK, OnWindow("FBanKuai", TWindowAct::Show),
                OnWindow("FBanKuai", TWindowAct::Toggle), Str(u"板块涨跌排行窗口显示/隐藏")},
               {kViewMenu}),
        InMenu(4,
               {"popUnUnusual", Str(u"盘口异动 ALT+V"), THotKey::hkUnUsual,
                OnWindow("FUnusual", TWindowAct::ShowWhenHidden), OnWindow("FUnusual", TWindowAct::Toggle),
                Str(u"异动股票窗口显示/隐藏")},
               {kViewMenu}),
        InMenu(4,
               {"popAList", Str(u"A股涨跌龙虎榜 ALT+B"), THotKey::hkAList,
                OnWindow("FAList", TWindowAct::ShowWhenHidden), OnWindow("FAList", TWindowAct::Toggle),
                Str(u"A股涨跌排行窗口显示/隐藏")},
               {kViewMenu}),
        InMenu(4,
               {"popOverallView",
                Str(u"全景信息ALT+S"),
                THotKey::hkOverallView,
                OnWindow("FOverallView", TWindowAct::Toggle),
                {},
                Str(u"全景图窗口显示/隐藏")},
               {kViewMenu}),
        InMenu(5, {"popMsgBox", Str(u"消息盒子 ALT+W"), THotKey::hkShowMsg,
                   OnWindow("FMsgLst", TWindowAct::Show), OnWindow("FMsgLst", TWindowAct::Toggle),
                   Str(u"消息窗口显示/隐藏")}),
        FieldSchemeRow(0),
        FieldSchemeRow(1),
        FieldSchemeRow(2),
        InMenu(6, WithKeys({Ctrl(Qt::Key_T)},
                           {"popShowTitle", Str(u"显示/隐藏 标题Ctrl+T"), {}, OnModel([](TStockGridModel& g) {
                                // Reads the current title state when the handler runs, so each use
                                // flips it from whatever it is at that moment.
                                g.SetShowTitle(!g.ShowTitle());
                            })})),
        InMenu(6, {"popSHowHideForm", Str(u"隐藏窗口ALT+Z(或中间键)"), THotKey::hkMain,
                   Always([](TFMain& m) { m.hide(); }), Always([](TFMain& m) { m.ToggleMainWindow(); }),
                   Str(u"主窗口显示/隐藏")}),
        // The keypad's 1: Ctrl with the main keyboard's 1 is the first field scheme.
        InMenu(7,
               WithKeys({Ctrl(Qt::Key_1, Qt::KeypadModifier)},
                        {"popFirstTopValue",
                         Str(u"查询股票第一次到达阀值的时间 (Ctrl+1)"),
                         {},
                         OnWindow("FThreshold", TWindowAct::Show)},
                        OnWindow("FThreshold", TWindowAct::Toggle)),
               {kCustomMenu}),
        InMenu(7,
               {"popExportSelfStock", Str(u"导出自选股"), {}, Always([](TFMain& m) { m.ExportSelfStock(); })},
               {kCustomMenu, kDataMenu}),
        InMenu(7,
               {"PopInPutSelfStock", Str(u"导入自选股"), {}, Always([](TFMain& m) { m.ImportSelfStock(); })},
               {kCustomMenu, kDataMenu}),
        InMenu(
            7,
            WithKeys({Ctrl(Qt::Key_Y)},
                     {"popAllYD", Str(u"全天异动明细 Ctrl+Y"), {}, OnWindow("FYDDetail", TWindowAct::Show)}),
            {kCustomMenu}),
        InMenu(7, {"popHelp", Str(u"帮助"), {}, Always([](TFMain& m) { m.OpenHelpDoc(true); })}, {kHelpMenu}),
        InMenu(7, {"popVerInfo", Str(u"版本信息"), {}, Always([](TFMain& m) { m.OpenHelpDoc(false); })},
               {kHelpMenu}),
        InMenu(7, {"popkey", Str(u"快捷键"), {}, Always([](TFMain& m) { m.ShowShortcutHelp(); })},
               {kHelpMenu}),
        InMenu(7, {"popAbout", Str(u"关于"), {}, Always([](TFMain& m) { m.ShowAbout(); })}, {kHelpMenu}),
        InMenu(7, {"popLog", Str(u"运行日志"), {}, OnWindow("FErrorMsg", TWindowAct::Show)}, {kHelpMenu}),
        InMenu(8, {"popDownSoft", Str(u"从官网下载本软件"), {}, Always([](TFMain&) {
                       // The first %1 becomes the home page and %2 the support group, each filled
                       // in at the moment the item is chosen.
                       InfoMsgBox(QStringLiteral("本软件可从官网 %1 下载，也可在%2获取")
                                      .arg(MakerHomePage(), MakerSupportGroup()));
                   })}),
        InMenu(8, {"popPellucidHome", Str(u"访问官网"), {}, Always([](TFMain&) {
                       // OpenUrl reporting failure is the only case shown to the user; on success
                       // nothing is shown.
                       if (!OpenUrl(QUrl(MakerHomePage())))
                           InfoMsgBox(QStringLiteral("无法打开官网 %1").arg(MakerHomePage()));
                   })}),
        InMenu(9, {"popExit",
                   Str(u"退出ALT+Q"),
                   THotKey::hkExitTickerly,
                   Always([](TFMain& m) { m.CloseMain(); }),
                   {},
                   Str(u"退出软件")}),
        // Global keys without a menu item of their own.
        {"hkHideAll",
         QString(),
         THotKey::hkHideAll,
         Always([](TFMain& m) { m.HideAll(); }),
         {},
         Str(u"隐藏所有窗口")},
        {"hkD1", QString(), THotKey::hkD1, DetailSection(1), {}, Str(u"详细窗口区域1显示/隐藏")},
        {"hkD2", QString(), THotKey::hkD2, DetailSection(2), {}, Str(u"详细窗口区域2显示/隐藏")},
        {"hkD3", QString(), THotKey::hkD3, DetailSection(3), {}, Str(u"详细窗口区域3显示/隐藏")},
        {"hkD4", QString(), THotKey::hkD4, DetailSection(4), {}, Str(u"详细窗口区域4显示/隐藏")},
    };
}
} // namespace

const std::vector<TActionRow>& MainActionRows() {
    // The function-local static is built on first call and lives to the end of the program. That
    // lets the lookups below return pointers into it.
    static const std::vector<TActionRow> rows = Rows();
    return rows;
}

// Linear search comparing the Latin-1 row name; it returns nullptr when no row has that name.
const TActionRow* FindActionRow(const QString& name) {
    for (const TActionRow& row : MainActionRows())
        if (name == QLatin1String(row.Name))
            return &row;
    return nullptr;
}

// Returns the first row whose HotKey equals `key`, or nullptr when none does.
const TActionRow* ActionRowForHotKey(THotKey key) {
    for (const TActionRow& row : MainActionRows())
        if (row.HotKey == key)
            return &row;
    return nullptr;
}
