// The overall market view's feeds.
#include "FuzzInput.h"
#include "core/overview/OverviewReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same decoded text goes to all five feed parsers, each filling its own fresh target, so
    // one input exercises every reply format.
    const QString text = FuzzText(data, size);
    TMarketMood mood;
    (void)ParseMarketIndicator(text, mood);
    std::vector<TIndexRow> indexes;
    (void)ParseIndexList(text, indexes);
    TNorthbound northbound;
    (void)ParseAmtWay(text, northbound);
    TDataLst messages;
    (void)ParseBKYD(text, messages);
    TDataLst counts;
    (void)ParseYDCount(text, counts);
    return 0;
}
