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
    static const std::vector<TWindowRow> rows{
        {"FErrorMsg", [](TWindowContext&) { return std::make_unique<TFErrorMsg>(RunLogLines()); }},
        {"FAddSelfStock", [](TWindowContext& c) { return std::make_unique<TFAddSelfStock>(c.Grid); }},
        {"FDetailInfo", CreateDetailInfo, {true, true}},
        {"FDayShape", CreateDayShape, {true}},
        // The sector ranking is given its members window when it is made, so
        // the members come first here.
        {"FBKStocks", CreateBKStocks, {true}},
        {"FBanKuai", CreateBanKuai, {true}},
        {"FAList", CreateAList, {true}},
        {"FYDDetail", CreateYDDetail},
        {"FUnusual", CreateUnusual, {true}},
        {"FStockSelection", CreateStockSelection},
        {"FThreshold", [](TWindowContext& c) { return CreateThreshold(c.Quotes); }},
        {"FMsgLst", [](TWindowContext& c) { return CreateMsgLst(c.Main); }},
        {"FNewStock", CreateNewStock},
        {"FOverallView",
         [](TWindowContext& c) {
             // A double-clicked count row's security goes into the ticker grid's current sector.
             return std::make_unique<TFOverallView>(AddToCurrentSector(c.Grid));
         },
         {true}},
        {"FOutIndex", CreateOutIndex},
        {"FStockSurvey", CreateStockSurvey, {true}},
        {"FStockLX", CreateStockLX, {true}},
    };
    return rows;
}

void RegisterDialogOpeners() {
    Openers().SetStockOpener(QStringLiteral("ShowStockPro"), [](const QString& id) { ShowStockPro(id); });
}
