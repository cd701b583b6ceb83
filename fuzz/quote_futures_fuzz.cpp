// Index-futures quote replies.
#include "FuzzInput.h"
#include "core/quote/QuoteDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    TStockList list;
    DecodeFuturesReply(list, text);
    // The second decode on the same list takes the paths of records the first decode created.
    DecodeFuturesReply(list, text);
    return 0;
}
