/*
 * Keeps the ordered list of selected screener columns, starting with the three fixed columns.
 * Items are looked up by field code or by page and sub-control. Fixed columns carry unit "A",
 * which IsFixed tests and ClearConditions keeps.
 */
#include "core/screener/SeltionField.h"

#include <algorithm>

namespace {
TSeltionField Fixed(const char* code, const char* caption, TFieldType type, int wide) {
    TSeltionField f;
    f.FieldCode = QLatin1String(code);
    f.FieldCaption = QString::fromUtf8(caption);
    f.FieldType = type;
    f.FieldWide = wide;
    f.ValueUnt = f.ConditionType = QStringLiteral("A");
    f.StartRelation = f.EndRelation = QStringLiteral("=");
    return f;
}
} // namespace

std::vector<TSeltionField> FixedSeltionFields() {
    return {Fixed("sn", "序号", TFieldType::ftInteger, 0), Fixed("code", "代码", TFieldType::ftString, 10),
            Fixed("name", "名称", TFieldType::ftString, 10)};
}

TSeltionFieldLst::TSeltionFieldLst() : FItems(FixedSeltionFields()) {}

void TSeltionFieldLst::AddField(const TSeltionField& field) {
    // An item with an empty page name, such as a fixed column, is never matched and is always
    // appended.
    if (!field.TabSheetName.isEmpty())
        for (TSeltionField& f : FItems)
            if (f.TabSheetName == field.TabSheetName && f.SubControlName == field.SubControlName) {
                f = field;
                return;
            }
    FItems.push_back(field);
}

// The pointer refers into FItems. A later add, delete or Assign may move or erase that item, after
// which the pointer must not be used.
const TSeltionField* TSeltionFieldLst::GetItemFromTabSheet(const QString& tabSheet,
                                                           const QString& subControl) const {
    for (const TSeltionField& f : FItems)
        if (f.TabSheetName == tabSheet && f.SubControlName == subControl)
            return &f;
    return nullptr;
}

const TSeltionField* TSeltionFieldLst::GetItem(const QString& fieldCode) const {
    for (const TSeltionField& f : FItems)
        if (f.FieldCode == fieldCode)
            return &f;
    return nullptr;
}

// Only the first item with that code is removed.
void TSeltionFieldLst::DelItem(const QString& fieldCode) {
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [&](const TSeltionField& f) { return f.FieldCode == fieldCode; });
    if (it != FItems.end())
        FItems.erase(it);
}

void TSeltionFieldLst::DelItemFromTabSheet(const QString& tabSheet, const QString& subControl) {
    const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TSeltionField& f) {
        return f.TabSheetName == tabSheet && f.SubControlName == subControl;
    });
    if (it != FItems.end())
        FItems.erase(it);
}

bool TSeltionFieldLst::IsSelCondition(const QString& tabSheet) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const TSeltionField& f) { return f.TabSheetName == tabSheet; });
}

void TSeltionFieldLst::ClearConditions() {
    // Keeps only the unit "A" items, so the fixed columns remain in their order.
    std::erase_if(FItems, [](const TSeltionField& f) { return !f.IsFixed(); });
}
