// The bar endpoint's reply, merged into a bar list of each kind twice, so
// that the second merge meets bars of the same dates, weeks and months.
#include "FuzzInput.h"
#include "core/charts/KLineParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    for (const QString kind : {QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("M")}) {
        TDayDataList bars;
        (void)ToDataList(text, QStringLiteral("sh600000") + kind, bars, kind);
        (void)ToDataList(text, QStringLiteral("sh600000") + kind, bars, kind);
    }
    return 0;
}
