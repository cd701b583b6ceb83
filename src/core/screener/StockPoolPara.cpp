/*
 * Reads and writes StockPoolPara.ini and checks each pool's condition list before use. Both the
 * file and each list are written as JSON by hand, with members in a fixed order, and read back
 * with QJsonDocument. Reading a list passes every item through ItemFromJson and CheckedItem. These
 * admit only fixed columns, sectors, the "gf" choice and catalogue keys with well-formed values.
 * PoolList joins the two parts: a pool is defined only when its text parses, passes the checks and
 * yields a non-empty ConditionString.
 */
#include "core/screener/StockPoolPara.h"

#include "core/AppGlobals.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/DecimalText.h"
#include "core/settings/AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {
// This is the write order of the members. Index m here selects case m in MemberText, so the two
// must change together.
const char* const kMemberOrder[] = {"TabSheetName", "SubControlName", "FieldCode",     "FieldCaption",
                                    "FieldType",    "FieldWide",      "ValueS",        "ValueE",
                                    "ValueUnt",     "ValueCaption",   "ConditionType", "StartRelation",
                                    "EndRelation"};

// Serializes a one-element array and strips the brackets, which leaves one quoted, escaped JSON
// string literal: abc becomes "abc", and a"b becomes "a\"b".
QString JsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString MemberText(const TSeltionField& f, int member) {
    switch (member) {
    case 0:
        return JsonString(f.TabSheetName);
    case 1:
        return JsonString(f.SubControlName);
    case 2:
        return JsonString(f.FieldCode);
    case 3:
        return JsonString(f.FieldCaption);
    case 4:
        return QString::number(int(f.FieldType));
    case 5:
        return QString::number(f.FieldWide);
    case 6:
        return JsonString(f.ValueS);
    case 7:
        return JsonString(f.ValueE);
    case 8:
        return JsonString(f.ValueUnt);
    case 9:
        return JsonString(f.ValueCaption);
    case 10:
        return JsonString(f.ConditionType);
    case 11:
        return JsonString(f.StartRelation);
    default:
        return JsonString(f.EndRelation);
    }
}

// Only 1, 3 and 6 are accepted. A missing or non-integer member reads as -1 and is rejected.
bool FieldTypeOf(const QJsonValue& v, TFieldType& type) {
    const int n = v.toInt(-1);
    if (n != 1 && n != 3 && n != 6)
        return false;
    type = TFieldType(n);
    return true;
}

// An empty bound leaves that side open. With unit "U" the bound needs a trailing w or y after a
// decimal number, so "1.5w" passes and "1.5" or "w" fails. Other units need a plain decimal
// number.
bool IsRangeBound(const QString& bound, const QString& unt) {
    if (bound.isEmpty())
        return true;
    if (unt == QLatin1String("U"))
        return (bound.endsWith(QLatin1Char('w')) || bound.endsWith(QLatin1Char('y'))) &&
               IsDecimalNumber(bound.chopped(1));
    return IsDecimalNumber(bound);
}

bool IsFixedItem(const TSeltionField& f) {
    for (const TSeltionField& fixed : FixedSeltionFields())
        if (f.FieldCode == fixed.FieldCode && f.TabSheetName.isEmpty())
            return true;
    return false;
}

// Whatever reaches the condition string must be what the screener itself
// would have built; relations come from the catalogue, never from the file.
bool CheckedItem(TSeltionField& f) {
    if (f.ValueUnt == QLatin1String("A"))
        return IsFixedItem(f);
    // A sector item carries its id in both bounds.
    if (f.ValueUnt == QLatin1String("B"))
        return IsSectorId(f.ValueS) && f.ValueE == f.ValueS;
    // This is the only form in which "gf" is accepted, with values gf1 to gf5; the catalogue path
    // below rejects it.
    if (f.ValueUnt == QLatin1String("R"))
        return f.FieldCode == QLatin1String("gf") &&
               QRegularExpression(QStringLiteral("^gf[1-5]$")).match(f.ValueS).hasMatch();
    const TPara* para = ParaCatalogue().FindItem(f.FieldCode);
    if (!para || para->ID == QLatin1String("gf"))
        return false;
    if (para->IsFlag())
        return f.ValueUnt == para->FieldUntType && f.ValueS == para->ID && f.ValueE == para->ID;
    // A range item needs the catalogue's unit, well-formed bounds and at least one bound set.
    if (f.ValueUnt != para->FieldUntType || !IsRangeBound(f.ValueS, f.ValueUnt) ||
        !IsRangeBound(f.ValueE, f.ValueUnt) || (f.ValueS.isEmpty() && f.ValueE.isEmpty()))
        return false;
    f.StartRelation = para->StartRelation;
    f.EndRelation = para->EndRelation;
    return true;
}

bool ItemFromJson(const QJsonObject& o, TSeltionField& f) {
    const auto text = [&](const char* name, QString& into) {
        const QJsonValue v = o.value(QLatin1String(name));
        into = v.toString();
        return v.isString();
    };
    // Each text member must be present as a JSON string; a number or a missing member fails the
    // item.
    bool ok = text("TabSheetName", f.TabSheetName) && text("SubControlName", f.SubControlName) &&
              text("FieldCode", f.FieldCode) && text("FieldCaption", f.FieldCaption) &&
              text("ValueS", f.ValueS) && text("ValueE", f.ValueE) && text("ValueUnt", f.ValueUnt) &&
              text("ValueCaption", f.ValueCaption) && text("ConditionType", f.ConditionType) &&
              text("StartRelation", f.StartRelation) && text("EndRelation", f.EndRelation);
    ok = ok && FieldTypeOf(o.value(QLatin1String("FieldType")), f.FieldType) &&
         o.value(QLatin1String("FieldWide")).isDouble();
    f.FieldWide = o.value(QLatin1String("FieldWide")).toInt();
    return ok && CheckedItem(f);
}
} // namespace

QString SeltionFieldsToJson(const TSeltionFieldLst& list) {
    QStringList objects;
    for (const TSeltionField& f : list.Items()) {
        QStringList members;
        for (int m = 0; m < int(std::size(kMemberOrder)); ++m)
            members << QLatin1Char('"') + QLatin1String(kMemberOrder[m]) + QStringLiteral("\":") +
                           MemberText(f, m);
        objects << QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

// out is assigned only after every item passes, so a false return leaves it unchanged. The items
// replace the whole list, including the fixed columns, exactly as they appear in the text.
bool SeltionFieldsFromJson(const QString& text, TSeltionFieldLst& out) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return false;
    QSet<QString> codes;
    std::vector<TSeltionField> items;
    for (const QJsonValue& v : doc.array()) {
        TSeltionField f;
        if (!v.isObject() || !ItemFromJson(v.toObject(), f))
            return false;
        // The screener holds one item per key; a second one would send a
        // condition it could never have built.
        if (codes.contains(f.FieldCode))
            return false;
        codes.insert(f.FieldCode);
        items.push_back(f);
    }
    out.Assign(std::move(items));
    return true;
}

TStockPoolPara::TStockPoolPara() {
    for (int i = 0; i < 3; ++i)
        PoolName[size_t(i)] = DefaultName(i);
}

QString TStockPoolPara::DefaultName(int pool) {
    return QStringLiteral("没定义") + QString::number(pool + 1);
}

QString TStockPoolPara::FilePath() {
    return DataFile(QStringLiteral("StockPoolPara.ini"));
}

// Members are written as PoolName1 to 3, then Condition1 to 3. Each Condition is itself JSON text,
// stored here as a string.
QByteArray TStockPoolPara::ToJson() const {
    QStringList members;
    for (int i = 0; i < 3; ++i)
        members << QStringLiteral("\"PoolName%1\":").arg(i + 1) + JsonString(PoolName[size_t(i)]);
    for (int i = 0; i < 3; ++i)
        members << QStringLiteral("\"Condition%1\":").arg(i + 1) + JsonString(Condition[size_t(i)]);
    return (QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

// An absent member keeps its default, a default name or an empty condition. A member that is
// present but not a string fails the whole read, and *this changes only on success.
bool TStockPoolPara::FromJson(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    TStockPoolPara read;
    for (int i = 0; i < 3; ++i) {
        const QJsonValue name = o.value(QStringLiteral("PoolName%1").arg(i + 1));
        const QJsonValue condition = o.value(QStringLiteral("Condition%1").arg(i + 1));
        if ((!name.isUndefined() && !name.isString()) || (!condition.isUndefined() && !condition.isString()))
            return false;
        if (name.isString())
            read.PoolName[size_t(i)] = name.toString();
        read.Condition[size_t(i)] = condition.toString();
    }
    *this = read;
    return true;
}

// Defaults are set first, so Missing and Unreadable both leave the defaults in place. A leading
// UTF-8 byte-order mark is dropped before parsing.
TPoolFileState TStockPoolPara::Load(const QString& file) {
    *this = TStockPoolPara();
    QFile f(file);
    if (!f.exists())
        return TPoolFileState::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return TPoolFileState::Unreadable;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return FromJson(bytes) ? TPoolFileState::Read : TPoolFileState::Unreadable;
}

bool TStockPoolPara::Save(const QString& file) const {
    return SaveFileReportingFailure(file, ToJson());
}

// pool must be 0 to 2. A blank condition, text that fails SeltionFieldsFromJson, or a list whose
// ConditionString is empty all give nullopt.
std::optional<TSeltionFieldLst> TStockPoolPara::PoolList(int pool) const {
    if (pool < 0 || pool > 2 || Condition[size_t(pool)].trimmed().isEmpty())
        return std::nullopt;
    TSeltionFieldLst list;
    if (!SeltionFieldsFromJson(Condition[size_t(pool)], list) || ConditionString(list).isEmpty())
        return std::nullopt;
    return list;
}
