/*
 * Holds each of the three fixed sectors' list-service code and shown name, and a program-wide list
 * of (sector name, stock id) entries that can be added to, counted or cleared per sector.
 */
#include "core/grid/FixBK.h"

#include <algorithm>

const std::array<TFixBKDef, 3>& FixBKDefs() {
    static const std::array<TFixBKDef, 3> defs{{
        {"BK0815", "昨日涨停"},
        {"BK0816", "昨日连板"},
        {"BK0817", "昨日触板"},
    }};
    return defs;
}

bool IsFixBKName(const QString& name) {
    const auto& defs = FixBKDefs();
    // The match is exact and case-sensitive, and each call converts the UTF-8 names again.
    return std::any_of(defs.begin(), defs.end(),
                       [&](const TFixBKDef& d) { return name == QString::fromUtf8(d.Name); });
}

void TFixBKLst::Add(const QString& bkName, const QString& stockId) {
    FItems.push_back(TFixBK{bkName, stockId});
}

int TFixBKLst::StockCount(const QString& bkName) const {
    return int(
        std::count_if(FItems.begin(), FItems.end(), [&](const TFixBK& e) { return e.BKName == bkName; }));
}

// Removes every entry of that sector; the other entries keep their order.
void TFixBKLst::DelBKStocks(const QString& bkName) {
    std::erase_if(FItems, [&](const TFixBK& e) { return e.BKName == bkName; });
}

void TFixBKLst::DelAll() {
    FItems.clear();
}

TFixBKLst& FixBKLst() {
    static TFixBKLst list;
    return list;
}
