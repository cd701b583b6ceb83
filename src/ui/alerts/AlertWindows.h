#pragma once
// The window-table factories of the alert windows and what they put into
// Openers() for the other windows. The start-up enters each window itself
// under its row's name ("FMsgLst", "FThreshold").

#include <memory>

class TFMain;
class TFMsgLst;
class TFThreshold;
class TStockList;

// The message box (hidden): the message list of the menu ("消息盒子 ALT+W"),
// the hot key hkShowMsg and the tray click, and whether unread messages wait
// ("MsgListHasUnread"). It switches the main window's tray flashing from then on.
std::unique_ptr<TFMsgLst> CreateMsgLst(TFMain& main);
// The first-touch window (hidden) on `quotes` (menu, Ctrl+numeric keypad 1)
// and the alert settings dialog ("ShowRemind", menu "提醒设置").
std::unique_ptr<TFThreshold> CreateThreshold(TStockList& quotes);
