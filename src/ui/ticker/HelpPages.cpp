#include "ui/ticker/HelpPages.h"

#include "ui/ticker/HotKeyTable.h"

namespace {
// The configured shortcut in the spelling of these pages: "ALT + Z".
QString Hot(THotKey key) {
    // The setting's text is uppercased and each '+' is spaced. The default "Alt+Z" becomes "ALT +
    // Z", and "Ctrl+Alt+Z" becomes "CTRL + ALT + Z". Fixed entries such as "CTRL+1" are written in
    // this file by hand and keep their tight spelling.
    return ReadHotKeyText(key).toUpper().replace(QLatin1Char('+'), QStringLiteral(" + "));
}

// The short page of basics for a new user. It repeats some lines of the other pages: the
// main-window key, the exit key, the menu, delete and hide.
THelpPage FirstSteps() {
    return {QStringLiteral("先会用这几个操作"),
            {
                {Hot(THotKey::hkMain), QStringLiteral("打开/隐藏主界面")},
                {QStringLiteral("鼠标右键"), QStringLiteral("弹出菜单，所有功能都在菜单里")},
                {QStringLiteral("按住左键拖动"), QStringLiteral("移动窗口")},
                {Hot(THotKey::hkAddSelfStock), QStringLiteral("添加自选股")},
                {QStringLiteral("DELETE"), QStringLiteral("删除选中的自选股")},
                {QStringLiteral("双击股票"), QStringLiteral("个股即时行情明细")},
                {QStringLiteral("鼠标中键 / ESC"), QStringLiteral("隐藏窗口")},
                {Hot(THotKey::hkExitTickerly), QStringLiteral("退出程序")},
            }};
}

// Only the three entries built with Hot follow the [HotKey] settings. Every other key on this page
// is fixed text that no setting here changes, so moving one of those shortcuts means editing its
// line here too.
THelpPage MainWindow() {
    return {QStringLiteral("主界面"),
            {
                {Hot(THotKey::hkMain), QStringLiteral("打开/隐藏主界面")},
                {Hot(THotKey::hkHideAll), QStringLiteral("隐藏所有窗口，关闭所有提醒窗口")},
                {Hot(THotKey::hkExitTickerly), QStringLiteral("退出程序")},
                {QStringLiteral("F5"), QStringLiteral("刷新行情")},
                {QStringLiteral("CTRL+1 / CTRL+2 / CTRL+3"), QStringLiteral("切换显示字段方案1 / 2 / 3")},
                {QStringLiteral("↑ / ↓"), QStringLiteral("选中上一只 / 下一只自选股")},
                {QStringLiteral("CTRL+↑"), QStringLiteral("向上移动选中的自选股")},
                {QStringLiteral("CTRL+↓"), QStringLiteral("向下移动选中的自选股")},
                {QStringLiteral("SHIFT+↑ / SHIFT+↓"), QStringLiteral("向上 / 向下移动当前板块")},
                {QStringLiteral("CTRL+E / CTRL+C"), QStringLiteral("展开 / 收缩所有板块")},
                {QStringLiteral("CTRL+S / CTRL+H"), QStringLiteral("显示 / 隐藏板块标题")},
                {QStringLiteral("CTRL+T"), QStringLiteral("显示 / 隐藏标题行")},
                {QStringLiteral("DELETE"), QStringLiteral("删除选中的自选股")},
                {QStringLiteral("CTRL+X"), QStringLiteral("个股相关联想")},
                {QStringLiteral("CTRL+V / F10"), QStringLiteral("查看个股概况")},
                {QStringLiteral("CTRL+左键"), QStringLiteral("分时图")},
                {QStringLiteral("SHIFT+左键"), QStringLiteral("K线图")},
                {QStringLiteral("双击股票"), QStringLiteral("个股即时行情明细")},
                {QStringLiteral("双击标题行的字段"), QStringLiteral("按该字段降序 / 升序 / 不排序")},
                {QStringLiteral("双击板块标题"), QStringLiteral("展开 / 收缩该板块")},
                {QStringLiteral("拖动窗口边缘"), QStringLiteral("改变窗口大小")},
                {QStringLiteral("鼠标中键 / ESC"), QStringLiteral("隐藏主界面")},
                {QStringLiteral("F1"), QStringLiteral("打开帮助文档")},
            }};
}

// The detail window's own key and the four section keys hkD1 to hkD4 come from settings. Arrows,
// F5, mouse clicks and Escape are fixed text.
THelpPage Detail() {
    return {QStringLiteral("个股详情"),
            {
                {Hot(THotKey::hkDetail), QStringLiteral("打开/隐藏个股详情")},
                {Hot(THotKey::hkD1), QStringLiteral("显示/隐藏 基本信息")},
                {Hot(THotKey::hkD2), QStringLiteral("显示/隐藏 详细信息")},
                {Hot(THotKey::hkD3), QStringLiteral("显示/隐藏 五档买卖")},
                {Hot(THotKey::hkD4), QStringLiteral("显示/隐藏 成交信息")},
                {QStringLiteral("↑ / ←"), QStringLiteral("显示上一只自选股")},
                {QStringLiteral("↓ / →"), QStringLiteral("显示下一只自选股")},
                {QStringLiteral("F5"), QStringLiteral("刷新")},
                {QStringLiteral("CTRL+左键"), QStringLiteral("分时图")},
                {QStringLiteral("SHIFT+左键"), QStringLiteral("K线图")},
                {QStringLiteral("鼠标中键 / ESC"), QStringLiteral("隐藏窗口")},
            }};
}

// Only the opening key is configurable. Every other line describes mouse or fixed keys.
THelpPage SectorRanking() {
    return {QStringLiteral("板块排行界面"),
            {
                {Hot(THotKey::hkBK), QStringLiteral("打开/隐藏板块排行")},
                {QStringLiteral("双击板块"), QStringLiteral("查看板块包含的股票")},
                {QStringLiteral("↑ / ↓"), QStringLiteral("选中上一个 / 下一个板块")},
                {QStringLiteral("鼠标滚轮"), QStringLiteral("翻动一行；按住 CTRL 翻动一页")},
                {QStringLiteral("F5"), QStringLiteral("刷新")},
                {QStringLiteral("鼠标右键"), QStringLiteral("切换行业 / 概念 / 地域")},
                {QStringLiteral("鼠标中键 / ESC"), QStringLiteral("隐藏窗口")},
            }};
}

// This page has no configurable key, because it uses no Hot entry.
THelpPage SectorMembers() {
    return {QStringLiteral("板块股票界面"),
            {
                {QStringLiteral("双击股票"), QStringLiteral("添加到自选股")},
                {QStringLiteral("CTRL+D"), QStringLiteral("个股即时行情明细")},
                {QStringLiteral("CTRL+X"), QStringLiteral("个股相关联想")},
                {QStringLiteral("CTRL+V / F10"), QStringLiteral("查看个股概况")},
                {QStringLiteral("CTRL+左键"), QStringLiteral("分时图")},
                {QStringLiteral("SHIFT+左键"), QStringLiteral("K线图")},
                {QStringLiteral("↑ / ↓"), QStringLiteral("选中上一只 / 下一只股票")},
                {QStringLiteral("F5"), QStringLiteral("刷新")},
                {QStringLiteral("鼠标中键 / ESC"), QStringLiteral("隐藏窗口")},
            }};
}
} // namespace

// The order here is the order of the tabs, and the first entry is the tab selected on each show.
QList<THelpPage> ShortcutHelpPages() {
    return {FirstSteps(), MainWindow(), Detail(), SectorRanking(), SectorMembers()};
}
