// The three minute feeds: one day, five days, and a composite index's
// minute script. No minute may come out with a price that is no real price,
// or an average that is not finite.
#include "FuzzInput.h"
#include "core/charts/TimeDataParse.h"
#include "core/util/RealNumbers.h"

#include <cmath>
#include <cstdlib>

namespace {
void CheckMinutes(const TTimeDataList& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (!IsRealPriceNumber(list[i].p) || !std::isfinite(list[i].vp) || !IsRealNumber(double(list[i].v)))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    const QDate today(2026, 12, 14);
    TTimeDataList day;
    (void)ParseTimeData(QStringLiteral("sh600000"), text, day, today);
    TTimeDataList fiveDays;
    (void)iniDataList5(QStringLiteral("sz000001"), text, fiveDays);
    TTimeDataList script;
    (void)ParseMinuteJs(QStringLiteral("sh000001"), text, script, today);
    for (const TTimeDataList* list : {&day, &fiveDays, &script})
        CheckMinutes(*list);
    return 0;
}
