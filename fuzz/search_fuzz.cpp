// The stock search: the suggestion service's answer and the local-table script.
#include "FuzzInput.h"
#include "core/search/LocalStockTable.h"
#include "core/search/Suggestions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    (void)SuggestionLines(ParseSuggestions(text));
    (void)DecodeUnicodeEscapes(text);
    if (const auto stocks = ParseLocalStocks(text))
        for (const TLocalStock& s : *stocks)
            (void)s;
    return 0;
}
