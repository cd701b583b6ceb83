/*
 * Models the board table's columns. Each TField holds its caption, code, measured width and left
 * edge. TFieldList owns the fields in the order they were added, gives each its position as index,
 * and lays the visible ones out from left to right. A width comes from a sample string of MaxChars
 * repeated characters, measured in the font chosen by the char type. After SetSortRule, at most
 * one column holds a non-empty rule.
 */
#include "ui/boards/QuillFields.h"

#include "ui/boards/QuillGrid.h"
#include "ui/ticker/TextMeasurer.h"

#include <cmath>

namespace quill {

// The grid pointer is taken from the owning list once, at construction.
TField::TField(TFieldList* vStockFieldList) : FFieldList(vStockFieldList), FGrid(vStockFieldList->FGrid) {}

void TField::CalCFieldWide(const TTextMeasurer& m, const QFont& fontC, const QFont& fontN) {
    // Type "C" measures Chinese characters in fontC; "N" measures digits and any other type
    // measures "W", both in fontN. For example, MaxChars 6 with "N" gives the rounded width of
    // "888888" plus 2. A negative MaxChars is treated as 0.
    const bool chinese = FCharType == QLatin1String("C");
    const QString one = chinese                           ? QStringLiteral("中")
                        : FCharType == QLatin1String("N") ? QStringLiteral("8")
                                                          : QStringLiteral("W");
    FWidth = std::round(m.Width(chinese ? fontC : fontN, one.repeated(std::max(0, FMaxchars)))) + 2;
}

void TField::SetVisible(bool v) {
    // This updates the list's width only; the grid's needed width follows after FieldsChanged.
    Fvisible = v;
    FFieldList->LayoutFields();
}

void TField::SetMaxchars(int v) {
    FMaxchars = v;
    // Without a grid the value is stored but not measured.
    if (FGrid)
        FGrid->FieldMeasure(*this);
}

QString TField::TitleText() const {
    QString prefix = QStringLiteral(" ");
    if (FSort && FSortRule == QLatin1String("1"))
        prefix = QStringLiteral("↓");
    else if (FSort && FSortRule == QLatin1String("-1"))
        prefix = QStringLiteral("↑");
    return prefix + FName;
}

void TField::SetSortRule(const QString& rule) {
    if (!FSort)
        return;
    // This also clears the column's own rule, so an empty rule leaves no column sorted and no
    // repaint.
    for (int i = 0; i < FFieldList->Count(); ++i)
        FFieldList->At(i)->FSortRule.clear();
    FSortRule = rule;
    if (!rule.isEmpty() && FGrid)
        FGrid->PaintMap(true);
}

float TFieldList::CalCFieldWide(const TTextMeasurer& m, const QFont& fontC, const QFont& fontN) {
    for (const auto& f : FItems)
        f->CalCFieldWide(m, fontC, fontN);
    LayoutFields();
    return FWidth + 20;
}

void TFieldList::LayoutFields() {
    // Lefts start at 10, but FWidth sums only the widths. For example, visible widths 50 and 60
    // with a 40 hidden between them give lefts 10 and 60 and FWidth 110, so CalcNeedWidth returns
    // 140.
    float x = 10;
    FWidth = 0;
    for (const auto& f : FItems) {
        if (!f->Fvisible)
            continue;
        f->FLeft = x;
        x += f->FWidth;
        FWidth += f->FWidth;
    }
}

int TFieldList::CalcNeedWidth() const {
    return int(std::lround(FWidth + 30));
}

QString TFieldList::YesterdayLastPriceField() const {
    for (const auto& f : FItems)
        if (f->FYesterdayLastPriceField)
            return f->FCode;
    return {};
}

void TFieldList::SetYesterdayLastPriceField(const QString& code) {
    // Other marks are never cleared, so an earlier marked column still wins in
    // YesterdayLastPriceField.
    if (TField* f = Find(code))
        f->FYesterdayLastPriceField = true;
}

TField* TFieldList::Add() {
    FItems.push_back(std::make_unique<TField>(this));
    // The index is the field's position at the time it was added.
    FItems.back()->FIndex = int(FItems.size()) - 1;
    return FItems.back().get();
}

TField* TFieldList::Find(const QString& code) const {
    for (const auto& f : FItems)
        if (f->FCode == code)
            return f.get();
    return nullptr;
}

} // namespace quill
