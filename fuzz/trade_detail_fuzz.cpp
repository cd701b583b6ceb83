// The trade-detail fallback's reply, read into the six recent trades.
#include "FuzzInput.h"
#include "core/quote/QuoteDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    TBSDetailList trades;
    FillTradesFromDetail(trades, text);
    return 0;
}
