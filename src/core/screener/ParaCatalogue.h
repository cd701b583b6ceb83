#pragma once
// The screener's condition catalogue: every condition the screening service
// understands, with its unit, the relations of its bounds and the one-click
// choices that fill a bound. Built once, never changed.

#include <QList>
#include <QString>
#include <vector>

// Ordinals as the pool file stores them.
enum class TFieldType { ftString = 1, ftInteger = 3, ftFloat = 6 };

struct TParaValue {
    QString ID;      // condition key + "_01", "_02", ...
    QString Value;   // the number put into a bound; for flags the condition key
    QString Opr;     // "1"/"4" lower bound, "2"/"5" upper bound, "3" flag
    QString ParaTag; // key of its condition
    QString text;    // the label shown
    QString Unt;     // share counts: "w" (万) or "y" (亿); otherwise empty
};

struct TPara {
    QString ID;
    QString text;
    QString FieldCaption;
    QString FieldCode;
    TFieldType FieldType = TFieldType::ftString;
    int FieldWide = 0;
    QString FieldUntType;  // 元 % 倍 天 U C I R
    QString ConditionType; // "R" range, "C" flag
    QString StartRelation;
    QString EndRelation;
    QList<TParaValue> Values;

    // Where the screener window shows it: a top page, optionally a sub-page,
    // and the caption of the condition's own page (empty: no page of its own).
    QString Group;
    QString SubGroup;
    QString PageCaption;

    bool IsFlag() const;
};

class TParaLst {
public:
    void Add(TPara para) { FItems.push_back(std::move(para)); }
    // Exact key match; nullptr when there is none.
    const TPara* FindItem(const QString& id) const;
    const TPara* FindItemByFieldCode(const QString& fieldCode) const;
    const std::vector<TPara>& Items() const { return FItems; }

private:
    std::vector<TPara> FItems;
};

// The program-wide catalogue, in catalogue order.
const TParaLst& ParaCatalogue();

// The name of a condition's page: "tbs_" + key ("tsb_" + key for the
// institutional-holding flags); the market-range controls share "tbs_gpfw".
QString ConditionPageName(const QString& key);
// The condition key a page name stands for (from its fifth character on).
QString KeyOfPageName(const QString& pageName);
extern const char* const kRangePageName; // "tbs_gpfw"
