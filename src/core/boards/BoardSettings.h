#pragma once
// The board windows' own keys of config.ini [LastInfo], and the sector kinds.

#include <QString>

struct TBKKind {
    const char* Code;     // "HY", "GN", "DY"
    const char* Caption;  // the ranking window's main title
    const char* MenuText; // its popup item
    const char* Hint;
};

// Industry, concept, region, in menu order.
const TBKKind (&BKKinds())[3];
// The kind of a code; anything other than "HY", "GN" or "DY" is "GN".
const TBKKind& BKKindOf(const QString& code);
QString NormalBKIndex(const QString& code);

// [LastInfo] BKIndex, the last sector kind (default "GN").
QString ReadBKIndex();
bool WriteBKIndex(const QString& kind);

// Rows per ranking page: 5..50, anything else 30.
int APHRecordsRule(int rows);
// [LastInfo] APHRecords through APHRecordsRule.
int ReadAPHRecords();
