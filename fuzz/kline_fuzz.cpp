// The bar endpoint's reply, merged into a bar list of each kind twice, so
// that the second merge meets bars of the same dates, weeks and months. No
// bar may come out with a date that is no day, or a price or volume that is
// no real number: such a bar would poison the bar cache.
#include "FuzzInput.h"
#include "core/charts/KLineParse.h"
#include "core/util/RealNumbers.h"

#include <cstdlib>

namespace {
void CheckBar(const TDayData& b) {
    for (double p : {b.o, b.c, b.h, b.l})
        if (!IsRealPriceNumber(p))
            std::abort();
    if (!IsBarDate(b.d) || b.v < 0 || !IsRealNumber(double(b.v)))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    for (const QString kind : {QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("M")}) {
        TDayDataList bars;
        (void)ToDataList(text, QStringLiteral("sh600000") + kind, bars, kind);
        (void)ToDataList(text, QStringLiteral("sh600000") + kind, bars, kind);
        for (const TDayData& b : bars.Items())
            CheckBar(b);
    }
    return 0;
}
