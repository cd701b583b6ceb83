/*
 * Turns the screener's typed ranges and chosen flags into condition items, writes a list of items
 * as the service's bracketed condition string, and parses such a string back into items. The
 * builders fill a TSeltionField from a catalogue entry (TPara) or from fixed page values.
 * ConditionString joins one bracketed piece for each item that is not fixed.
 * SeltionFieldsFromCondition splits a string into pieces, rebuilds each piece through the same
 * builders, and refuses any text it could not reproduce. Range bounds are converted both ways:
 * percent fields shift the decimal point, and share-unit fields carry a trailing w or y.
 */
#include "core/screener/ConditionBuilder.h"

#include "core/screener/DecimalText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

// Any index other than 0, including -1, gives y.
QString ShareUnitLetter(int unitIndex) {
    // Nothing selected counts as 亿, as the service has always been sent.
    return unitIndex == 0 ? QStringLiteral("w") : QStringLiteral("y");
}

// A bound as the query carries it; empty stays empty.
QString QueryBound(const TPara& para, const QString& typed, int unitIndex) {
    // Percent bounds are shifted by -2 here and by +2 when a condition is parsed back. A share
    // bound gains its unit letter; e.g. typed 5 with unit 0 becomes 5w.
    if (typed.isEmpty())
        return typed;
    if (para.FieldUntType == QLatin1String("%"))
        return ShiftDecimalPoint(typed, -2);
    if (para.FieldUntType == QLatin1String("U"))
        return typed + ShareUnitLetter(unitIndex);
    return typed;
}

// Gets the bounds after conversion, so the summary shows the sent values. It is only called with
// at least one bound set, so the final branch always has `e`.
QString RangeSummary(const TPara& para, const QString& s, const QString& e) {
    if (!s.isEmpty() && !e.isEmpty())
        return s + QStringLiteral(" ~ ") + e;
    if (!s.isEmpty())
        return (para.StartRelation == QLatin1String(">=") ? U8("大于等于") : U8("大于")) + s;
    return (para.EndRelation == QLatin1String("<=") ? U8("小于等于") : U8("小于")) + e;
}

TSeltionField FlagItem(const QString& page, const QString& sub, const QString& code, const QString& caption,
                       TFieldType type, int wide, const QString& value, const QString& unt,
                       const QString& summary, const QString& conditionType) {
    // A flag item stores its value as both bounds, with "=" relations; ValueUnt decides how
    // ConditionString writes it.
    TSeltionField f;
    f.TabSheetName = page;
    f.SubControlName = sub;
    f.FieldCode = code;
    f.FieldCaption = caption;
    f.FieldType = type;
    f.FieldWide = wide;
    f.ValueS = f.ValueE = value;
    f.ValueUnt = unt;
    f.ValueCaption = summary;
    f.ConditionType = conditionType;
    f.StartRelation = f.EndRelation = QStringLiteral("=");
    return f;
}

// Items with these units are written as their ValueS in brackets; every other unit becomes a range
// piece.
bool IsBracketedKind(const QString& unt) {
    return unt == QLatin1String("C") || unt == QLatin1String("I") || unt == QLatin1String("R") ||
           unt == QLatin1String("B");
}

QString RelationCode(const QString& relation, bool lower) {
    // A lower bound gives 1 for ">" and 4 otherwise; an upper bound gives 2 for "<" and 5
    // otherwise. Parsing checks incoming codes against the same mapping.
    if (lower)
        return relation == QLatin1String(">") ? QStringLiteral("1") : QStringLiteral("4");
    return relation == QLatin1String("<") ? QStringLiteral("2") : QStringLiteral("5");
}

// E.g. code pe, start relation ">", ValueS 10 and no ValueE give "[pe(1|10)]". With both bounds
// empty the item adds nothing.
QString RangePiece(const TSeltionField& f) {
    const QString lower = RelationCode(f.StartRelation, true);
    const QString upper = RelationCode(f.EndRelation, false);
    QStringList bounds;
    if (!f.ValueS.isEmpty())
        bounds << lower + QLatin1Char('|') + f.ValueS;
    if (!f.ValueE.isEmpty())
        bounds << upper + QLatin1Char('|') + f.ValueE;
    if (bounds.isEmpty())
        return QString();
    return QLatin1Char('[') + f.FieldCode + QLatin1Char('(') + bounds.join(QLatin1Char(',')) +
           QStringLiteral(")]");
}
} // namespace

bool BuildRangeCondition(const TPara& para, const TRangeInput& input, TSeltionField& out, QString* error) {
    // Both bounds are checked as trimmed text before any conversion. A non-number sets `error` and
    // fails; two empty bounds fail with `error` left as it was.
    const QString start = input.start.trimmed();
    const QString end = input.end.trimmed();
    for (const QString& bound : {start, end})
        if (!bound.isEmpty() && !IsDecimalNumber(bound)) {
            if (error)
                *error = U8("请输入数字");
            return false;
        }
    if (start.isEmpty() && end.isEmpty())
        return false;
    const QString s = QueryBound(para, start, input.startUnit);
    const QString e = QueryBound(para, end, input.endUnit);
    // Reset only once the input is accepted, so `out` is untouched on failure and keeps nothing
    // from an earlier item.
    out = TSeltionField();
    out.TabSheetName = ConditionPageName(para.ID);
    out.FieldCode = para.ID;
    out.FieldCaption = para.FieldCaption;
    out.FieldType = para.FieldType;
    out.FieldWide = para.FieldWide;
    out.ValueS = s;
    out.ValueE = e;
    out.ValueUnt = para.FieldUntType;
    out.ValueCaption = RangeSummary(para, s, e);
    out.ConditionType = QStringLiteral("R");
    out.StartRelation = para.StartRelation;
    out.EndRelation = para.EndRelation;
    return true;
}

TSeltionField BuildFlagCondition(const TPara& para) {
    // The first catalogue value, or the ID when the entry lists none.
    const QString value = para.Values.isEmpty() ? para.ID : para.Values.front().Value;
    return FlagItem(ConditionPageName(para.ID), QString(), para.ID, para.FieldCaption, para.FieldType,
                    para.FieldWide, value, para.FieldUntType, U8("[是]"), QStringLiteral("C"));
}

TSeltionField BuildMarketRangeCondition(int item, const QString& itemText) {
    // The value is "gf" followed by the item index; e.g. item 2 is written as [gf2].
    return FlagItem(QLatin1String(kRangePageName), QStringLiteral("gf"), QStringLiteral("gf"), itemText,
                    TFieldType::ftString, 6, QStringLiteral("gf") + QString::number(item),
                    QStringLiteral("R"), itemText, QStringLiteral("RadioGroup"));
}

TSeltionField BuildIndexCondition(const QString& boxName, const QString& caption) {
    // The box name serves as code, control and value, so it is written as [boxName].
    return FlagItem(QLatin1String(kRangePageName), boxName, boxName, caption, TFieldType::ftString, 16,
                    boxName, QStringLiteral("C"), U8("是"), QStringLiteral("C"));
}

TSeltionField BuildSectorCondition(const QString& bkCode, const QString& bkName, const QString& id) {
    // Written as the full id, e.g. [hy(BK0475)].
    return FlagItem(QLatin1String(kRangePageName), bkCode, bkCode, bkName, TFieldType::ftString, 10, id,
                    QStringLiteral("B"), bkName, QStringLiteral("B"));
}

bool IsSectorId(const QString& id) {
    // E.g. hy(BK0475) passes; hy(BK 0475) and hy(BK0475)x do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,24}\\([A-Za-z0-9]{1,16}\\)$"));
    return re.match(id).hasMatch();
}

QString ConditionString(const TSeltionFieldLst& list) {
    QString out;
    for (const TSeltionField& f : list.Items()) {
        if (f.IsFixed())
            continue;
        if (IsBracketedKind(f.ValueUnt))
            out += QLatin1Char('[') + f.ValueS + QLatin1Char(']');
        else
            out += RangePiece(f);
    }
    return out;
}

QString ConditionLabelText(const TSeltionField& field) {
    // Gives " caption[summary]", with a leading space.
    return QLatin1Char(' ') + field.FieldCaption + QLatin1Char('[') + field.ValueCaption + QLatin1Char(']');
}

// The list position matches the number after gf; a parsed piece only reaches positions 1 to 5.
const QStringList& MarketRangeItems() {
    static const QStringList items = {U8("全部"),    U8("沪A"),    U8("深A"),
                                      U8("深主板A"), U8("中小板"), U8("创业板")};
    return items;
}

namespace {
// A bound's relation comes from the catalogue; a piece that asks for another
// one would run a different screen than the one it reads as, so it is refused
// rather than quietly rewritten.
bool RangeItemFromPiece(const TPara& para, const QString& inside, TSeltionField& out, QString& why) {
    // `inside` holds bounds such as "1|10,5|20". Each bound is turned back into typed form and
    // rebuilt through BuildRangeCondition; e.g. "4|5w" on a share field becomes start 5 with unit
    // 0, which is written as 5w again.
    TRangeInput input;
    for (const QString& bound : inside.split(QLatin1Char(','))) {
        const QString code = bound.section(QLatin1Char('|'), 0, 0);
        QString value = bound.section(QLatin1Char('|'), 1);
        int unit = -1;
        if (para.FieldUntType == QLatin1String("U")) {
            // A share bound without its unit letter fails with no reason, so the caller gives its
            // general message.
            if (!value.endsWith(QLatin1Char('w')) && !value.endsWith(QLatin1Char('y')))
                return false;
            unit = value.endsWith(QLatin1Char('w')) ? 0 : 1;
            value.chop(1);
        }
        if (para.FieldUntType == QLatin1String("%"))
            value = IsDecimalNumber(value) ? ShiftDecimalPoint(value, 2) : QString();
        if (value.isEmpty() || !IsDecimalNumber(value))
            return false;
        const bool lower = code == QLatin1String("1") || code == QLatin1String("4");
        const bool upper = code == QLatin1String("2") || code == QLatin1String("5");
        if (!lower && !upper)
            return false;
        const QString wanted = RelationCode(lower ? para.StartRelation : para.EndRelation, lower);
        if (code != wanted) {
            why = QStringLiteral("relation %1 where %2 takes %3 in ").arg(code, para.ID, wanted);
            return false;
        }
        // Refused because the second value would overwrite the first.
        QString& target = lower ? input.start : input.end;
        if (!target.isEmpty()) {
            why = QStringLiteral("bound given twice in ");
            return false;
        }
        target = value;
        (lower ? input.startUnit : input.endUnit) = unit;
    }
    // At least one bound has been set here, because each bound either fails or fills one side.
    return BuildRangeCondition(para, input, out);
}

bool ItemFromPiece(const QString& piece, TSeltionField& out, QString& why) {
    static const QRegularExpression range(QStringLiteral("^([a-z_0-9]+)\\((.+\\|.+)\\)$"));
    static const QRegularExpression market(QStringLiteral("^gf([1-5])$"));
    // The order of the tests matters. The range form needs a "|" inside the parentheses, which a
    // sector id cannot contain. A sector id comes next, then gf1 to gf5, and last a bare catalogue
    // flag.
    if (const auto m = range.match(piece); m.hasMatch()) {
        const TPara* para = ParaCatalogue().FindItem(m.captured(1));
        return para && !para->IsFlag() && RangeItemFromPiece(*para, m.captured(2), out, why);
    }
    if (IsSectorId(piece)) {
        // The text inside the parentheses; the string carries no sector name, so the code stands
        // in as the name too.
        const QString code = piece.section(QLatin1Char('('), 1).chopped(1);
        out = BuildSectorCondition(code, code, piece);
        return true;
    }
    if (const auto m = market.match(piece); m.hasMatch()) {
        const int item = m.captured(1).toInt();
        out = BuildMarketRangeCondition(item, MarketRangeItems()[item]);
        return true;
    }
    const TPara* para = ParaCatalogue().FindItem(piece);
    // A bare "gf" is refused because the market range is only accepted as gf1 to gf5.
    if (!para || !para->IsFlag() || para->ID == QLatin1String("gf"))
        return false;
    out = para->ID.startsWith(QLatin1String("gfzs")) ? BuildIndexCondition(para->ID, para->text.trimmed())
                                                     : BuildFlagCondition(*para);
    return true;
}

// The screener holds one item per key (and per page control): a second piece
// for the same key would replace the first, so the condition would not run
// as written.
bool Repeats(const TSeltionFieldLst& list, const TSeltionField& item) {
    // A clash is found either by FieldCode or, for items with a page, by page and control.
    return list.GetItem(item.FieldCode) ||
           (!item.TabSheetName.isEmpty() && list.GetItemFromTabSheet(item.TabSheetName, item.SubControlName));
}
} // namespace

bool SeltionFieldsFromCondition(const QString& condition, TSeltionFieldLst& out, QString& error) {
    static const QRegularExpression piece(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    // `out` is reset first; on failure it keeps the items accepted before the bad piece.
    out = TSeltionFieldLst();
    qsizetype covered = 0;
    for (auto it = piece.globalMatch(condition); it.hasNext();) {
        const auto m = it.next();
        TSeltionField item;
        QString why;
        // `covered` is the end of the last accepted piece, and each piece must start exactly
        // there. E.g. "[pe(1|10)][gf2]" gives two items, while "[pe(1|10)] [gf2]" fails at the
        // second piece because of the space.
        if (m.capturedStart() != covered || !ItemFromPiece(m.captured(1), item, why)) {
            // A specific reason from the piece parser replaces the general message.
            error = (why.isEmpty() ? QStringLiteral("not a screening condition: ") : why) + m.captured(0);
            return false;
        }
        if (Repeats(out, item)) {
            error = item.FieldCode + QStringLiteral(" given twice: ") + m.captured(0);
            return false;
        }
        covered = m.capturedEnd();
        out.AddField(item);
    }
    // Trailing text, or an empty condition, fails; e.g. "[gf2]x" reports "x".
    if (covered != condition.size() || covered == 0) {
        error = QStringLiteral("not a screening condition: ") + condition.mid(covered);
        return false;
    }
    return true;
}
