// The screener: the screening reply and its result rows, the stored pool
// condition lists (which must read back as they were written), and the
// sector picker's page.
#include "FuzzInput.h"
#include "core/screener/BKSelection.h"
#include "core/screener/ScreenQuery.h"
#include "core/screener/StockPoolPara.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    TScreenReply reply;
    if (ParseScreenReply(text, reply)) {
        const TSeltionFieldLst columns;
        int sn = 0;
        for (const QString& result : reply.Results) {
            (void)ScreenResultCode(result);
            (void)ScreenRowCells(columns, result, ++sn);
        }
    }
    TSeltionFieldLst stored;
    if (SeltionFieldsFromJson(text, stored)) {
        const QString written = SeltionFieldsToJson(stored);
        TSeltionFieldLst reread;
        if (!SeltionFieldsFromJson(written, reread) || SeltionFieldsToJson(reread) != written)
            std::abort();
    }
    TBKSelLst sectors;
    sectors.LoadFromPage(text);
    return 0;
}
