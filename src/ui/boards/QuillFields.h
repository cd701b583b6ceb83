#pragma once
// Columns of the board table. The ticker grid has classes of the same names,
// so the board table's live in namespace quill.

#include "core/boards/BoardColumns.h"
#include "core/grid/StockField.h"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class TQuillGrid;
class TTextMeasurer;

namespace quill {

class TFieldList;

class TField {
public:
    explicit TField(TFieldList* vStockFieldList);

    // Measures the sample text of MaxChars characters and stores the width.
    void CalCFieldWide(const TTextMeasurer& m, const QFont& fontC, const QFont& fontN);

    const QString& Name() const { return FName; }
    const QString& Code() const { return FCode; }
    bool Visible() const { return Fvisible; }
    void SetVisible(bool v); // re-lays the columns
    int Maxchars() const { return FMaxchars; }
    void SetMaxchars(int v); // re-measures
    // Only a sortable column takes a rule: it clears every column's rule, and
    // a non-empty rule repaints the table.
    const QString& SortRule() const { return FSortRule; }
    void SetSortRule(const QString& rule);
    // The column title as painted: "↓" when the owner sorts it largest first
    // (rule "1"), "↑" smallest first ("-1"), otherwise a space; then the caption.
    QString TitleText() const;

    TFieldList* FFieldList = nullptr;
    TQuillGrid* FGrid = nullptr;
    QString FName;
    QString FCode;
    TColorType FColorType = TColorType::cltypUpDownY;
    float FLeft = 0;
    int FMaxchars = 0;
    bool Fvisible = false;
    int FIndex = 0;
    TBoardAlign FAlign = TBoardAlign::Near;
    bool FSort = false;
    QString FSortRule;
    QString FSortFild;
    bool FYesterdayLastPriceField = false;
    QString FCharType;
    float FWidth = 50;
};

class TFieldList {
public:
    explicit TFieldList(TQuillGrid* vGrid) : FGrid(vGrid) {}

    // Re-measures every column, re-lays them and returns the visible width + 20.
    float CalCFieldWide(const TTextMeasurer& m, const QFont& fontC, const QFont& fontN);
    // Visible columns from x = 10 on; hidden ones keep their last place.
    void LayoutFields();
    int CalcNeedWidth() const;
    // Code of the first column marked as previous close, or empty.
    QString YesterdayLastPriceField() const;
    void SetYesterdayLastPriceField(const QString& code);

    int Count() const { return int(FItems.size()); }
    TField* At(int i) const { return FItems[size_t(i)].get(); }
    TField* Add();
    // The first column with that code, or nullptr.
    TField* Find(const QString& code) const;

    TQuillGrid* FGrid = nullptr;
    float FWidth = 0;

private:
    std::vector<std::unique_ptr<TField>> FItems;
};

} // namespace quill
