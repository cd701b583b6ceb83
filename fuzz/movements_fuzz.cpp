// The unusual-movement feed's reply.
#include "FuzzInput.h"
#include "core/boards/UnusualReplies.h"

// Only a crash while parsing fails this input; the parsed rows are thrown away.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDataLst movements;
    (void)ParseUnusual(FuzzText(data, size), false, movements);
    return 0;
}
