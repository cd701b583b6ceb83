// The list service's margin-list reply.
#include "FuzzInput.h"
#include "core/settings/RRList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)ParseMarginListReply(FuzzText(data, size));
    return 0;
}
