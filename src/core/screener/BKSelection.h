#pragma once
// The sector picker's data: the industry, concept and region sectors cut out
// of the service's screener page, and the rules of choosing them (one
// industry, one region, any number of concepts).

#include "core/screener/SeltionField.h"

#include <QString>
#include <vector>

struct TBKSel {
    QString BKType;  // "HY", "GN" or "DY"
    QString FindTag; // the group heading it sits under
    QString BKCode;
    QString BKName;
    QString ID; // what the condition sends, e.g. hy(BK0475)
    bool sortable = true;
    QString sorttype;
    bool Sel = false;
    bool IsTag = false; // a group heading, not a sector
};

class TBKSelLst {
public:
    // The entries of the page's three sections; an entry whose ID is not of
    // the form name(CODE) is left out. An empty page gives an empty list.
    void LoadFromPage(const QString& page);
    const std::vector<TBKSel>& Items() const { return FItems; }
    // First entry with that code (headings included); nullptr when none.
    const TBKSel* GetItem(const QString& code) const;
    // Toggles a sector; selecting an industry or a region deselects the
    // other one of its kind. False for headings and unknown codes.
    bool Toggle(const QString& code);
    // Sets the first entry with that code to not selected.
    void Deselect(const QString& code);
    // Selects exactly the sectors that `list` holds under `tabSheetName`.
    void SelectFrom(const TSeltionFieldLst& list, const QString& tabSheetName);
    bool AnySelected(const QString& kind) const;
    void DeleteAll() { FItems.clear(); }

private:
    std::vector<TBKSel> FItems;
};

// Parses one section (the text after the section's marker up to its "</ul>").
std::vector<TBKSel> ParseBKSection(QString section, const QString& kind);
