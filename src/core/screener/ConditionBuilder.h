#pragma once
// From what the user chose on the screener's pages to selected-condition
// items, and from the selected list to the condition string and the labels.
//
// Condition string: one bracketed piece per item, joined without separators:
//   flags, market range, index and sector: "[" + value + "]"
//   ranges: "[key(4|lower)]", "[key(5|upper)]" or "[key(4|lower,5|upper)]"
// with the relation codes 1 ">", 4 ">=", 2 "<", 5 "<=".

#include "core/screener/ParaCatalogue.h"
#include "core/screener/SeltionField.h"

#include <QString>

struct TRangeInput {
    QString start; // bound edits as typed
    QString end;
    int startUnit = -1; // share counts: unit list index, 0 "万", 1 "亿", -1 none
    int endUnit = -1;
};

// The item of a range condition's page. False when both bounds are empty
// (the page then has no condition), or, with `error` set, when a bound is not
// a number.
bool BuildRangeCondition(const TPara& para, const TRangeInput& input, TSeltionField& out,
                         QString* error = nullptr);
// A ticked flag on its own page.
TSeltionField BuildFlagCondition(const TPara& para);
// The market-range radio item n >= 1 ("沪A" is 1, giving the value gf1).
TSeltionField BuildMarketRangeCondition(int item, const QString& itemText);
// One of the index check boxes gfzs1 ... gfzs5 with its caption.
TSeltionField BuildIndexCondition(const QString& boxName, const QString& caption);
// A sector chosen in the picker; `id` must have passed IsSectorId.
TSeltionField BuildSectorCondition(const QString& bkCode, const QString& bkName, const QString& id);

// "[" + ID + "]" may only carry an ID of the form name(CODE), letters,
// digits and "_" only, so a page's text cannot add pieces to the query.
bool IsSectorId(const QString& id);

QString ConditionString(const TSeltionFieldLst& list);
// The text of a condition's label: " " + caption + "[" + summary + "]".
QString ConditionLabelText(const TSeltionField& field);
// Market-range radio items, "全部" first.
const QStringList& MarketRangeItems();

// The selected list a condition string stands for, so a condition typed on
// the command line gets the screener's columns and is checked before it is
// sent. False, with `error` naming the piece, for anything the screener
// could not have built.
bool SeltionFieldsFromCondition(const QString& condition, TSeltionFieldLst& out, QString& error);
