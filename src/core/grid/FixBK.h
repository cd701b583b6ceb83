#pragma once
// The members of the three fixed "yesterday" sectors, as downloaded from the
// list service. The grid fills its fixed sectors from this list; the quote
// cycle's downloader replaces it once a day.

#include <QString>
#include <array>
#include <vector>

struct TFixBK {
    QString BKName;  // one of the fixed sector names below
    QString StockID; // "sh" or "sz" and the code
};

// One fixed sector: the list service's sector code and the name the grid shows.
struct TFixBKDef {
    const char* Code; // e.g. "BK0815"
    const char* Name; // UTF-8
};

// In download and display order.
const std::array<TFixBKDef, 3>& FixBKDefs();
// True when the name is one of the three fixed sector names (exact match).
bool IsFixBKName(const QString& name);

// Entries keep the order in which they were added (the server's order).
// Plain value type: a downloader may build one privately and assign it to
// FixBKLst() on the main thread.
class TFixBKLst {
public:
    void Add(const QString& bkName, const QString& stockId);
    int StockCount(const QString& bkName) const;
    void DelBKStocks(const QString& bkName);
    void DelAll();

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const TFixBK& At(int i) const { return FItems[size_t(i)]; }
    std::vector<TFixBK>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TFixBK>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TFixBK> FItems;
};

// The program-wide list. Main thread only.
TFixBKLst& FixBKLst();
