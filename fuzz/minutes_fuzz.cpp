// The three minute feeds: one day, five days, and a composite index's
// minute script.
#include "FuzzInput.h"
#include "core/charts/TimeDataParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    const QDate today(2026, 12, 14);
    TTimeDataList day;
    (void)ParseTimeData(QStringLiteral("sh600000"), text, day, today);
    TTimeDataList fiveDays;
    (void)iniDataList5(QStringLiteral("sz000001"), text, fiveDays);
    TTimeDataList script;
    (void)ParseMinuteJs(QStringLiteral("sh000001"), text, script, today);
    return 0;
}
