/*
 * Holds the window table's rows and the registration of the dialog openers. WindowTable builds its
 * rows once, on its first call, as a function-local static, so every caller gets the same vector
 * in the same order. RegisterDialogOpeners enters the one opener in this file that has no window
 * row of its own.
 */
#include "app/WindowTable.h"

#include "app/BoardWindows.h"
#include "app/ChartWindow.h"
#include "app/DetailWindow.h"
#include "app/InfoWindows.h"
#include "app/PickedStockAdd.h"
#include "app/ScreenerWindows.h"
#include "app/SurveyWindows.h"
#include "app/UnusualWindows.h"
#include "ui/alerts/AlertWindows.h"
#include "ui/alerts/MsgLst.h"
#include "ui/alerts/Threshold.h"
#include "ui/overview/OverallView.h"
#include "ui/startup/ErrorMsg.h"
#include "ui/ticker/AddSelfStock.h"
#include "ui/ticker/RunLogLines.h"
#include "ui/ticker/StockPro.h"

const std::vector<TWindowRow>& WindowTable() {
    // Row order is the start-up order and, reversed, the shut-down order; a row that lists no
    // flags gets a default TWindowFlags. The lambdas read the context only when the start-up calls
    // them, not when the table is built.
    static const std::vector<TWindowRow> rows{
        {"FDetailInfo", CreateDetailInfo, {true, true}},
        {"FErrorMsg", [](TWindowContext&) { return std::make_unique<TFErrorMsg>(RunLogLines()); }},
        {"FAddSelfStock", [](TWindowContext& c) { return std::make_unique<TFAddSelfStock>(c.Grid); }},
        {"FDayShape", CreateDayShape, {true}},
        {"FBanKuai", CreateBanKuai, {true}},
        {"FBKStocks", CreateBKStocks, {true}},
        {"FUnusual", CreateUnusual, {true}},
        {"FAList", CreateAList, {true}},
        {"FStockLX", CreateStockLX, {true}},
        {"FStockSurvey", CreateStockSurvey, {true}},
        {"FThreshold", [](TWindowContext& c) { return CreateThreshold(c.Quotes); }},
        {"FMsgLst", [](TWindowContext& c) { return CreateMsgLst(c.Main); }},
        {"FNewStock", CreateNewStock},
        {"FUnusualSettion", CreateUnusualSettion},
        {"FStockSelection", CreateStockSelection},
        {"FBKSelecttion", CreateBKSelecttion},
        {"FOverallView",
         [](TWindowContext& c) {
             // A double-clicked count row's security goes into the ticker grid's current sector.
             return std::make_unique<TFOverallView>(AddToCurrentSector(c.Grid));
         },
         {true}},
        {"FOutIndex", CreateOutIndex},
        {"FYDDetail", CreateYDDetail},
    };
    return rows;
}

void RegisterDialogOpeners() {
    // The opener passes the id unchanged to ShowStockPro; it captures no window pointer, so unlike
    // the survey openers it has no lifetime check.
    Openers().SetStockOpener(QStringLiteral("ShowStockPro"), [](const QString& id) { ShowStockPro(id); });
}
