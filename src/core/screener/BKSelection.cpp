/*
 * Cuts the industry, concept and region sections out of the screener page's HTML and turns each
 * list item into a group heading or a sector entry, then keeps the user's choice among them.
 * LoadFromPage removes each section from a working copy as it goes, and ParseBKSection consumes
 * its section item by item. Toggle, Deselect and SelectFrom only change the Sel flags of the
 * loaded entries. A heading is stored as an entry too, and the sectors after it record its text as
 * their group.
 */
#include "core/screener/BKSelection.h"

#include "core/screener/ConditionBuilder.h"

#include <algorithm>

namespace {
// The text between `from` and the next `to`, cut out of `text` together with
// both markers. False (and text unchanged) when either is missing.
bool CutOut(QString& text, const QString& from, const QString& to, QString* between = nullptr) {
    // The search for `to` starts after the end of `from`, so the two markers never match the same
    // text; e.g. "a<li>x</li>b" with "<li" and "</li>" gives ">x" between them and leaves "ab".
    const qsizetype start = text.indexOf(from);
    if (start < 0)
        return false;
    const qsizetype end = text.indexOf(to, start + from.size());
    if (end < 0)
        return false;
    if (between)
        *between = text.mid(start + from.size(), end - start - from.size());
    // Removing the whole cut lets the next call find the following pair, which is how the callers'
    // loops work through a section.
    text.remove(start, end + to.size() - start);
    return true;
}

// Leaves `text` untouched; a missing marker and empty content both give an empty result.
QString Between(const QString& text, const QString& from, const QString& to) {
    const qsizetype start = text.indexOf(from);
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(to, start + from.size());
    return end < 0 ? QString() : text.mid(start + from.size(), end - start - from.size());
}

// The first double-quoted value after the first occurrence of `word`; e.g. `sortable="false"`
// gives false.
QString QuotedAfter(const QString& text, const QString& word) {
    const qsizetype at = text.indexOf(word);
    return at < 0 ? QString()
                  : Between(text.mid(at + word.size()), QStringLiteral("\""), QStringLiteral("\""));
}

bool SectorEntry(const QString& item, const QString& kind, const QString& heading, TBKSel& out) {
    out = TBKSel();
    out.BKType = kind;
    out.FindTag = heading;
    // `item` starts just after "<li", so this is the item's first quoted value, which must have
    // the form name(CODE) or the item is skipped.
    out.ID = Between(item, QStringLiteral("\""), QStringLiteral("\""));
    if (!IsSectorId(out.ID))
        return false;
    // Only an explicit false turns sorting off; a missing or different value leaves sortable true.
    const QString sortable = QuotedAfter(item, QStringLiteral("sortable=")).trimmed().toLower();
    out.sortable = sortable != QLatin1String("false");
    out.sorttype = QuotedAfter(item, QStringLiteral("sorttype="));
    // E.g. ID hy(BK0475) gives code BK0475.
    out.BKCode = Between(out.ID, QStringLiteral("("), QStringLiteral(")"));
    // An item without this marker, or with an empty name, is rejected.
    out.BKName = Between(item, QStringLiteral(")')\">"), QStringLiteral("</span>")).trimmed();
    return !out.BKName.isEmpty();
}
} // namespace

// `section` is taken by value because CutOut consumes it. `heading` carries over between items, so
// each sector gets the last heading before it, or an empty one before the first.
std::vector<TBKSel> ParseBKSection(QString section, const QString& kind) {
    std::vector<TBKSel> out;
    QString heading;
    QString item;
    while (CutOut(section, QStringLiteral("<li"), QStringLiteral("</li>"), &item)) {
        if (item.contains(QLatin1String("clearType"))) {
            // A clearType item adds nothing, and the next span pair in the remaining section is
            // dropped with it.
            CutOut(section, QStringLiteral("<span"), QStringLiteral("</span>"));
        } else if (item.contains(QLatin1String("class=\"fb\""))) {
            heading =
                Between(item, QStringLiteral("<span class=\"fb\">"), QStringLiteral("</span>")).trimmed();
            TBKSel tag;
            tag.BKType = kind;
            // A heading uses its text as code and name as well; IsTag keeps Toggle from selecting
            // it, but GetItem and Deselect still match it by code.
            tag.FindTag = tag.BKCode = tag.BKName = heading;
            tag.IsTag = true;
            out.push_back(tag);
        } else {
            TBKSel entry;
            if (SectorEntry(item, kind, heading, entry))
                out.push_back(entry);
        }
    }
    return out;
}

void TBKSelLst::LoadFromPage(const QString& page) {
    // Cleared first, so a reload replaces the old list even when the page holds no sections.
    FItems.clear();
    QString text = page;
    const std::pair<const char*, const char*> sections[] = {
        {"gfzs6_def", "HY"}, {"gfzs7_def", "GN"}, {"gfzs8_def", "DY"}};
    for (const auto& [marker, kind] : sections) {
        QString section;
        // Sections are cut in the listed order from the same shrinking copy; a missing marker
        // leaves `section` empty and adds nothing of that kind.
        CutOut(text, QLatin1String(marker), QStringLiteral("</ul>"), &section);
        for (TBKSel& e : ParseBKSection(section, QLatin1String(kind)))
            FItems.push_back(std::move(e));
    }
}

const TBKSel* TBKSelLst::GetItem(const QString& code) const {
    for (const TBKSel& e : FItems)
        if (e.BKCode == code)
            return &e;
    return nullptr;
}

bool TBKSelLst::Toggle(const QString& code) {
    auto it = std::find_if(FItems.begin(), FItems.end(),
                           [&](const TBKSel& e) { return !e.IsTag && e.BKCode == code; });
    if (it == FItems.end())
        return false;
    // Concepts (GN) combine freely. Selecting any other kind first clears every entry of that
    // kind, the target included, before the target is set. Deselecting never touches the others.
    const bool selecting = !it->Sel;
    if (selecting && it->BKType != QLatin1String("GN"))
        for (TBKSel& other : FItems)
            if (other.BKType == it->BKType)
                other.Sel = false;
    it->Sel = selecting;
    return true;
}

void TBKSelLst::Deselect(const QString& code) {
    for (TBKSel& e : FItems)
        if (e.BKCode == code) {
            e.Sel = false;
            return;
        }
}

void TBKSelLst::SelectFrom(const TSeltionFieldLst& list, const QString& tabSheetName) {
    for (TBKSel& e : FItems) {
        // Every entry is recomputed, so anything not held under `tabSheetName` ends up deselected,
        // and headings always do. Only a stored item whose unit is "B" counts as chosen.
        const TSeltionField* f = e.IsTag ? nullptr : list.GetItemFromTabSheet(tabSheetName, e.BKCode);
        e.Sel = f && f->ValueUnt == QLatin1String("B");
    }
}

bool TBKSelLst::AnySelected(const QString& kind) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const TBKSel& e) { return e.Sel && e.BKType == kind; });
}
