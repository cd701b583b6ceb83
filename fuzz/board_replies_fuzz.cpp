// The sector list, sector members and A-share ranking replies.
#include "FuzzInput.h"
#include "core/boards/BoardReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    TDataLst sectors;
    (void)ParseBKCache(text, sectors);
    TDataLst members;
    (void)ParseBKStocks(text, false, members);
    TDataLst ranking;
    int total = 0;
    (void)ParseAList(text, false, ranking, &total);
    return 0;
}
