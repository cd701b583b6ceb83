#pragma once
// The screener's selected conditions: three fixed columns (sn, code, name)
// followed by one item per chosen condition, in the order they were chosen.

#include "core/screener/ParaCatalogue.h"

#include <QString>
#include <vector>

struct TSeltionField {
    QString TabSheetName;   // "tbs_"/"tsb_" + key, "tbs_gpfw"; empty for the fixed columns
    QString SubControlName; // "gf", an index box's name, a sector code; otherwise empty
    QString FieldCode;
    QString FieldCaption;
    TFieldType FieldType = TFieldType::ftString;
    int FieldWide = 0;
    QString ValueS; // bounds in query form, or the flag value
    QString ValueE;
    QString ValueUnt;     // 元 % 倍 天 U, C, I, R, B (sector), A (fixed column)
    QString ValueCaption; // what the condition's label shows
    QString ConditionType;
    QString StartRelation;
    QString EndRelation;

    bool IsFixed() const { return ValueUnt == QLatin1String("A"); }
};

class TSeltionFieldLst {
public:
    // Starts with the fixed columns sn, code and name.
    TSeltionFieldLst();

    // Overwrites the item of the same page and sub-control in place (when the
    // page name is not empty), otherwise appends.
    void AddField(const TSeltionField& field);
    const TSeltionField* GetItemFromTabSheet(const QString& tabSheet, const QString& subControl) const;
    const TSeltionField* GetItem(const QString& fieldCode) const;
    void DelItem(const QString& fieldCode);
    void DelItemFromTabSheet(const QString& tabSheet, const QString& subControl);
    bool IsSelCondition(const QString& tabSheet) const;
    // Removes every item but the fixed columns.
    void ClearConditions();
    void Assign(std::vector<TSeltionField> items) { FItems = std::move(items); }

    const std::vector<TSeltionField>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }

private:
    std::vector<TSeltionField> FItems;
};

// The three fixed columns, as every list starts.
std::vector<TSeltionField> FixedSeltionFields();
