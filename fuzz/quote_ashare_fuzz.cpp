// Real-time quote replies (v_<id>="f0~f1~...";) as the cycle decodes them:
// GBK bytes to text, then into a watch list, twice, so that the second
// pass takes the paths of records that already exist.
#include "FuzzInput.h"
#include "core/detail/DetailFigures.h"
#include "core/quote/QuoteDecoders.h"
#include "core/util/GbkText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = GbkToText(FuzzBytes(data, size));
    TStockList list; // no shown security: nothing is fetched
    DecodeAShareReply(list, text);
    DecodeAShareReply(list, text);
    for (int i = 0; i < list.Count(); ++i) {
        (void)OrderRatioText(*list.At(i));
        (void)OrderDiffText(*list.At(i));
    }
    return 0;
}
