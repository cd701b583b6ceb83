#pragma once
// Rows of the board table: one per record of the table's list, keyed by the
// record's id and its place in the list, so two records with one id remain
// two rows.

#include <QString>
#include <memory>
#include <vector>

class TQuillGrid;
class TDataRec;

namespace quill {

class TRowLst;

class TRow {
public:
    explicit TRow(TRowLst* ARowLst);
    // Makes this the only current row; repaints unless the table is loading.
    void SetCurRow();

    TQuillGrid* FGrid = nullptr;
    TRowLst* FRowLst = nullptr;
    QString FID;
    int FRecIndex = -1; // the record's place in the list at the last reload
    bool FCurRow = false;
    float FTop = 0;
    float FHight = 0;
};

class TRowLst {
public:
    explicit TRowLst(TQuillGrid* AGrid) : FGrid(AGrid) {}

    // y where the first row is painted.
    float Top() const;
    // Appends (vPos -1) or inserts first (any other vPos); the new row becomes current.
    TRow* AddRow(const QString& vID, int vPos, int vRecIndex = -1);
    TRow* GetCurRow() const;
    int CurIndex() const;
    int CalcNeedHeight() const;

    int Count() const { return int(FItems.size()); }
    TRow* At(int i) const { return FItems[size_t(i)].get(); }
    void Clear() { FItems.clear(); }

    TQuillGrid* FGrid = nullptr;

private:
    std::vector<std::unique_ptr<TRow>> FItems;
};

} // namespace quill
