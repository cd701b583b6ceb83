// What the grid stores: sectors and rows in SelfStock.ini, the expand state,
// title switches and sort in config.ini; and the start-up load of all of it.
#include "core/grid/StockGridModel.h"

#include "core/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/util/TextRoutines.h"

#include <QSet>
#include <QStringList>

namespace {
QString SelfStockFile() {
    return DataFile(QStringLiteral("SelfStock.ini"));
}
QString ConfigFile() {
    return DataFile(QStringLiteral("config.ini"));
}
// The section that holds sectors, rows and the expand state; sort settings are in LastInfo.
const QString kSet = QStringLiteral("set");
const QString kLastInfo = QStringLiteral("LastInfo");

// A stored list: trimmed tokens up to the first empty one.
QStringList ReadStoredList(QString text, QChar sep) {
    QStringList items;
    QString token;
    for (;;) {
        NextToken(text, sep, token);
        token = TrimText(token);
        // An empty token is the loop's only exit, so nothing after an empty entry is read: "a;;b"
        // gives only "a".
        if (token.isEmpty())
            return items;
        items << token;
    }
}

// "id,sector" or "sector,flag": the text before the first "," and the token
// after it. Split literally, so an entry with an empty first part stays empty
// there instead of the token reader taking the second part for the first.
std::pair<QString, QString> ReadPair(const QString& entry) {
    // Examples: "sh600000,BK" gives ("sh600000", "BK"), ",BK" gives ("", "BK"), and "sh600000"
    // gives ("sh600000", "").
    const qsizetype comma = entry.indexOf(u',');
    if (comma < 0)
        return {TrimText(entry), QString()};
    QString rest = entry.mid(comma + 1);
    QString second;
    NextToken(rest, u',', second);
    return {TrimText(entry.left(comma)), TrimText(second)};
}

// Numbers are true when non-zero, "true"/"false" in any case; anything else is true.
bool ReadFlagDefTrue(const QString& text) {
    const QString t = text.trimmed();
    bool isNumber = false;
    // Examples: "-1" is true, "0" and "0.0" are false, "FALSE" is false, and an empty or absent
    // value is true, because it is neither a number nor "false".
    const double n = t.toDouble(&isNumber);
    if (isNumber)
        return n != 0;
    return t.compare(u"false", Qt::CaseInsensitive) != 0;
}

bool ShownBySettings(const QString& name, const TSettings& s) {
    const auto& defs = FixBKDefs();
    // The flags follow FixBKDefs() order, so a fixed sector is matched by its index. Any other
    // name is always shown.
    const bool on[] = {s.ShowFixBK815, s.ShowFixBK816, s.ShowFixBK817};
    for (size_t i = 0; i < defs.size(); ++i) {
        if (name == QString::fromUtf8(defs[i].Name))
            return on[i];
    }
    return true;
}
} // namespace

QString TStockGridModel::BuiltInStocks() {
    static const char* const ids[] = {"sh000001", "sz399001", "sh601390", "sh601857", "sh601985",
                                      "sh601766", "sh600030", "sz000725", "sh600050", "sh601106",
                                      "sh601669", "sh600887", "sh601618", "sh601919"};
    QString text;
    for (const char* id : ids)
        text += QString::fromLatin1(id) + u',' + DefaultBKName() + u';';
    // Each id is followed by ",<default sector>;", and the last ";" is chopped off.
    text.chop(1);
    return text;
}

// ---- stored texts

QString TStockGridModel::GetBKsText() const {
    QString text;
    for (const auto& bk : FBKLst)
        text += bk->BkName() + u';';
    return text;
}

QString TStockGridModel::GetBKSelfStock() const {
    QString text;
    for (const auto& bk : FBKLst) {
        for (const auto& row : bk->Rows())
            text += row->StockID() + u',' + bk->BkName() + u';';
    }
    return text;
}

QString TStockGridModel::GetStockIDsForUrl(bool vSaveFlow) const {
    QSet<QString> taken;
    QString ids;
    for (const auto& bk : FBKLst) {
        for (const auto& row : bk->Rows()) {
            // Collapsed sectors stop being fetched once each row has shown data.
            if (vSaveFlow && row->UpdatedData && !bk->Expand())
                continue;
            const QString id = row->StockID().toLower();
            // Ids are lower-cased and each is listed once, so a stock in two sectors is fetched
            // once. The result ends with ",".
            if (taken.contains(id))
                continue;
            taken.insert(id);
            ids += id + u',';
        }
    }
    return ids;
}

void TStockGridModel::SaveBKs() const {
    // While FSavesHeld is set, nothing is written.
    if (!FSavesHeld)
        IniWriteString(SelfStockFile(), kSet, QStringLiteral("BK"), GetBKsText());
}

void TStockGridModel::SaveSelfStocks() const {
    if (!FSavesHeld)
        IniWriteString(SelfStockFile(), kSet, QStringLiteral("Stocks"), GetBKSelfStock());
}

void TStockGridModel::SaveBKExpand() const {
    QString text;
    for (const auto& bk : FBKLst)
        text += bk->BkName() + u',' + (bk->Expand() ? QStringLiteral("-1") : QStringLiteral("0")) + u';';
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    SettingsStore().SetValues(kSet, {{QStringLiteral("BKExpand"), text},
                                     {QStringLiteral("TitleIsShow"), flag(FShowTitle)},
                                     {QStringLiteral("BKTitleIsShow"), flag(FShowBKTitle)}});
}

// ---- start-up

void TStockGridModel::LoadGridState() {
    SetLoading(true);
    LoadShowFields();
    // Sectors are loaded before rows, because rows name their sector. The expand state comes last,
    // because ApplyStoredExpand skips names that GetBk does not find.
    LoadBKs();
    LoadSelfStocks();
    LoadBKExpand();
    FLoaded = true;
    SetLoading(false);
}

void TStockGridModel::LoadShowFields() {
    SetShowFieldS(ReadShowFieldScheme(Settings()->ShowFieldType));
    // Taken as stored; the setters would only write the same values back.
    FOrderField = IniReadString(ConfigFile(), kLastInfo, QStringLiteral("OrderField"), {});
    FOrderType = IniReadString(ConfigFile(), kLastInfo, QStringLiteral("OrderType"), {});
    Relayout();
}

void TStockGridModel::LoadBKs() {
    QString text = TrimText(IniReadString(SelfStockFile(), kSet, QStringLiteral("BK"), {}));
    // With nothing stored, only the default sector is created. Fixed sectors whose setting is off
    // are skipped.
    if (text.isEmpty())
        text = DefaultBKName() + u';';
    const auto settings = Settings();
    for (const QString& name : ReadStoredList(text, u';')) {
        if (ShownBySettings(name, *settings))
            AddBK(name, false);
    }
}

void TStockGridModel::LoadSelfStocks() {
    QString text = TrimText(IniReadString(SelfStockFile(), kSet, QStringLiteral("Stocks"), {}));
    // Sources in order: the stored text, then the RegistryStocks hook when one is set, then the
    // built-in list.
    if (text.isEmpty() && FHooks.RegistryStocks)
        text = TrimText(FHooks.RegistryStocks());
    if (text.isEmpty())
        text = BuiltInStocks();
    for (const QString& entry : ReadStoredList(text, u';')) {
        auto [id, name] = ReadPair(entry);
        if (name.isEmpty())
            name = DefaultBKName();
        // Entries with no id are dropped. Rows stored under a fixed sector's name are skipped,
        // because FillFixBK fills those sectors from the downloaded list.
        if (id.isEmpty() || IsFixBKName(name))
            continue;
        AddSelfStock(id, name, false, -1);
    }
}

void TStockGridModel::LoadBKExpand() {
    ApplyStoredExpand(IniReadString(ConfigFile(), kSet, QStringLiteral("BKExpand"), {}));
    // Both title switches are shown when config.ini lacks them.
    SetShowBKTitle(IniReadBool(ConfigFile(), kSet, QStringLiteral("BKTitleIsShow"), true));
    SetShowTitle(IniReadBool(ConfigFile(), kSet, QStringLiteral("TitleIsShow"), true));
}

void TStockGridModel::ApplyStoredExpand(const QString& text) {
    for (const QString& entry : ReadStoredList(text, u';')) {
        const auto [name, flag] = ReadPair(entry);
        if (TBK* bk = GetBk(name))
            bk->SetExpand(ReadFlagDefTrue(flag));
    }
}
