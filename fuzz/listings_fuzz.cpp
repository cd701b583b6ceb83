// One page of the new-listings table, and the decision on the next page.
#include "FuzzInput.h"
#include "core/info/NewStock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TNewStockPage page =
        ParseNewStockPage(FuzzText(data, size), QStringLiteral("20261214"), QStringLiteral("20261114"),
                          [](const QString&) { return QString(); });
    (void)NewStockWantsNextPage(page, 1, QStringLiteral("20261114"), {});
    return 0;
}
