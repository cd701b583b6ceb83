// The company survey's and the related-stocks window's replies.
#include "FuzzInput.h"
#include "core/info/StockSurveyChart.h"
#include "core/info/StockSurveyReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    (void)ParseSurveyTitle(text, QStringLiteral("浦发银行"), QStringLiteral("600000"));
    (void)ParseSurveyLabels(text, QStringLiteral("600000.SH"));
    TDataLst sectors;
    (void)ParseBKList(sectors, text);
    for (const TSurveyBasicItem& item : ParseSurveyBasic(text))
        (void)item;
    (void)SurveyReportPeriod(text);
    (void)ParseSurveyEvents(text);
    for (int valueType : {0, 1}) {
        // The chart is laid out from whatever numbers the reply held.
        if (const auto cols = ParseIncomeMap(text, valueType)) {
            (void)IncomeMapMaxText(*cols);
            for (int timeType : {0, 1, 2})
                (void)LayoutIncomeMap(*cols, 460, 220, 40, 12, timeType);
        }
    }
    (void)ParseXGStocks(text);
    return 0;
}
