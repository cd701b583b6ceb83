#pragma once
// Rows of the board tables. Each record answers Value(name) with display
// text, so a table needs to know nothing of record types.

#include <QString>
#include <memory>
#include <vector>

class TDataRec {
public:
    virtual ~TDataRec() = default;
    // "ID" and "SN", letter case ignored; any other name gives the empty text.
    virtual QString Value(const QString& vFieldName) const;

    int SN = 0;
    QString id;
    double SortValue = 0;
};

// Owns its records. Ids need not be unique: a reply may list one security
// twice, and both rows stay.
class TDataLst {
public:
    TDataLst() = default;
    TDataLst(const TDataLst&) = delete;
    TDataLst& operator=(const TDataLst&) = delete;
    TDataLst(TDataLst&&) = default;
    TDataLst& operator=(TDataLst&&) = default;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TDataRec* At(int i) const { return FItems[size_t(i)].get(); }
    void Add(std::unique_ptr<TDataRec> rec) { FItems.push_back(std::move(rec)); }
    void DelAll() { FItems.clear(); }
    // The first record whose id equals vID exactly, or nullptr.
    TDataRec* FindByID(const QString& vID) const;
    void Swap(TDataLst& other) noexcept { FItems.swap(other.FItems); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<TDataRec>> FItems;
};
