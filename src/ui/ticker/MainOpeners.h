#pragma once
// The other windows as the main window reaches them: its pop-up menu, its
// hot keys, the grid's clicks and keys and "hide everything". Each window
// is filled in by whoever creates it. A menu item or hot key whose window
// is not set is left out, so nothing is offered that cannot be done.

#include "core/grid/StockGridModel.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

struct TMainOpeners {
    // Windows shown, hidden and toggled as they are.
    QPointer<QWidget> Detail;      // quote detail (hkDetail, popDetailInfo)
    QPointer<QWidget> BK;          // sector ranking (hkBK, popBK)
    QPointer<QWidget> BKStocks;    // sector members (hidden by hkHideAll)
    QPointer<QWidget> Unusual;     // unusual movements (hkUnUsual, popUnUnusual)
    QPointer<QWidget> AList;       // A-share ranking (hkAList, popAList)
    QPointer<QWidget> OverallView; // overall market view (hkOverallView, popOverallView)
    QPointer<QWidget> StockSearch; // stock search dialog (hkAddSelfStock, popAddSelfStock)
    QPointer<QWidget> MsgList;     // message list (hkShowMsg, popMsgBox, tray click)
    QPointer<QWidget> FirstTouch;  // first-touch times (Ctrl+keypad 1, popFirstTopValue)
    QPointer<QWidget> AllYD;       // all-day movement detail (Ctrl+Y, popAllYD)
    QPointer<QWidget> RunLog;      // run-log window (popLog)
    QPointer<QWidget> Chart;       // chart window (hidden by hkHideAll)
    QPointer<QWidget> Related;     // related stocks (hidden by hkHideAll)
    QPointer<QWidget> Survey;      // company survey (hidden by hkHideAll)

    // Windows opened for a security.
    std::function<void(const QString& stockId)> SetDetailStock;
    std::function<void(const QString& stockId, const QString& mode)> ShowChart; // "T" or "D"
    std::function<void(const QString& stockId)> ShowRelated;
    std::function<void(const QString& stockId)> ShowSurvey;
    std::function<void(const QString& stockId)> ShowRemind;   // modal (popRemind)
    std::function<void(const QString& stockId)> ShowStockPro; // modal (popStockPro)

    // Dialogs and windows without a security.
    std::function<void()> ShowSettings;       // modal (popSetForm)
    std::function<void()> ShowStockSelection; // popStockSelection
    std::function<void()> ShowPools;          // modal, no condition (popPools)
    // The sector name dialog, pre-filled; empty when cancelled.
    std::function<QString(const QString& initial)> AskBKName;
    // The delete-sector dialog for a sector that still has rows.
    std::function<TMoveBKChoice(TBK* bk, const QString& stockIds)> ChooseMoveTarget;
    // The detail window re-reads its lotD1..lotD4 sections (hkD1..hkD4).
    std::function<void()> RebuildDetailLayout;
    // The message list holds messages the user has not seen (tray click).
    std::function<bool()> MsgListHasUnread;
};
