// Outside-index list replies (callback-wrapped data.diff).
#include "FuzzInput.h"
#include "core/quote/QuoteDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    TStockList list;
    DecodeIndexReply(list, text, QStringLiteral("6"));
    // Decoded twice into one list, so the second pass meets the records the first pass added.
    DecodeIndexReply(list, text, QStringLiteral("6"));
    return 0;
}
