/*
 * Loads and compares the program's settings from one table of rows, each naming a config.ini
 * section and key, a reader that fills one TSettings member and usually a writer that gives the
 * member's stored text. LoadSettings runs every reader in table order on a fresh TSettings and
 * publishes the result once. ChangedSettingKeys runs the writers on two settings objects and
 * groups the keys whose text differs by section, ready for IniWriteSections.
 */
#include "core/settings/LoadSettings.h"

#include "core/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <functional>
#include <vector>

// Every setting is one row: where it is stored, which TSettings member it
// fills, and the correction applied on reading. Defaults are those of a
// default-constructed TSettings, so they are stated in one place only.

namespace {
// What each reader needs besides the settings: the path of config.ini and the date that
// TodayAsCurDate publishes.
struct LoadContext {
    QString file;
    QDate today;
};

using Reader = std::function<void(TSettings&, const LoadContext&)>;
// The text a member is stored as.
using Writer = std::function<QString(const TSettings&)>;

// A row with no writer is skipped by ChangedSettingKeys, so it is never written back.
struct SettingKey {
    QString section;
    QString key;
    Reader read;
    Writer text = {};
};

// A single default-constructed TSettings; every reader takes its fallback from the same member
// here.
const TSettings& Defaults() {
    static const TSettings defaults;
    return defaults;
}

using IntRule = int (*)(int value, int def);
using TextRule = QString (*)(const QString& value, const QString& def);

int AsRead(int value, int) {
    return value;
}
// For example, 0 or -5 gives the default, and 3 stays 3.
int PositiveOrDefault(int value, int def) {
    return value <= 0 ? def : value;
}
int RefreshSeconds(int value, int) {
    // For example, 0 gives 1, 30 gives 15 and 7 stays 7; the default is not used.
    return value <= 0 ? 1 : std::min(value, 15);
}
int FontPoints(int value, int) {
    // A stored 30 becomes 25 and a stored 4 becomes 8.
    return std::clamp(value, 8, 25);
}

QString TextAsRead(const QString& value, const QString&) {
    return value;
}
// The filter is usable only when its first kind is a non-zero number.
QString KindFilter(const QString& value, const QString& def) {
    bool ok = false;
    // "3,5" keeps the text; "0,5", "a,1" and an empty value all give the default, since the first
    // field then is zero or no number.
    const int first = value.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok && first != 0 ? value : def;
}

SettingKey Integer(const char* section, const char* key, int TSettings::*member, IntRule rule = AsRead) {
    const QString sec = QString::fromLatin1(section), name = QString::fromLatin1(key);
    return {sec, name,
            [=](TSettings& s, const LoadContext& c) {
                const int def = Defaults().*member;
                s.*member = rule(IniReadInteger(c.file, sec, name, def), def);
            },
            [=](const TSettings& s) { return QString::number(s.*member); }};
}

SettingKey Text(const char* section, const char* key, QString TSettings::*member,
                TextRule rule = TextAsRead) {
    const QString sec = QString::fromLatin1(section), name = QString::fromLatin1(key);
    return {sec, name,
            [=](TSettings& s, const LoadContext& c) {
                // A key that is present but empty is read as empty text, not as the default,
                // unless the rule replaces it.
                const QString& def = Defaults().*member;
                s.*member = rule(IniReadString(c.file, sec, name, def), def);
            },
            [=](const TSettings& s) { return s.*member; }};
}

SettingKey Boolean(const char* section, const char* key, bool TSettings::*member) {
    const QString sec = QString::fromLatin1(section), name = QString::fromLatin1(key);
    return {sec, name,
            [=](TSettings& s, const LoadContext& c) {
                // Any non-zero integer reads as true, so a stored "2" becomes true and would be
                // written back as "1".
                s.*member = IniReadBool(c.file, sec, name, Defaults().*member);
            },
            [=](const TSettings& s) { return s.*member ? QStringLiteral("1") : QStringLiteral("0"); }};
}

SettingKey Float(const char* section, const char* key, double TSettings::*member) {
    const QString sec = QString::fromLatin1(section), name = QString::fromLatin1(key);
    return {sec, name,
            [=](TSettings& s, const LoadContext& c) {
                // Text that does not parse, or parses to infinity or NaN, gives the default.
                s.*member = IniReadFloat(c.file, sec, name, Defaults().*member);
            },
            [=](const TSettings& s) { return ShortestDecimal(s.*member); }};
}

SettingKey Colour(const char* section, const char* key, Argb TSettings::*member) {
    const QString sec = QString::fromLatin1(section), name = QString::fromLatin1(key);
    return {sec, name,
            [=](TSettings& s, const LoadContext& c) {
                const Argb def = Defaults().*member;
                Argb color = def;
                // The default is passed as text, so a missing key parses to the default; text that
                // ColorFromText rejects also gives the default.
                s.*member =
                    ColorFromText(IniReadString(c.file, sec, name, ColorToText(def)), color) ? color : def;
            },
            [=](const TSettings& s) { return ColorToText(s.*member); }};
}

// Not a key: the point of the reading order at which today's date becomes CurDate.
SettingKey TodayAsCurDate() {
    // No section, key or writer: the row only sets CurDate from the context's date as eight
    // digits, year, month and day.
    return {QString(), QString(), [](TSettings&, const LoadContext& c) {
                SetCurDate(c.today.toString(QStringLiteral("yyyyMMdd")));
            }};
}

const std::vector<SettingKey>& SettingTable() {
    using S = TSettings;
    // Rows are read from top to bottom, so the readers above TodayAsCurDate run before CurDate is
    // set and those below it run after.
    static const std::vector<SettingKey> table = {
        Integer("LastInfo", "ProxyType", &S::ProxyType),
        Text("LastInfo", "ProxyServer", &S::ProxyServer),
        Text("LastInfo", "ProxyPort", &S::ProxyPort),
        Boolean("LastInfo", "ProxyAuth", &S::ProxyAuth),
        Text("LastInfo", "ProxyUsername", &S::ProxyUsername),
        Text("LastInfo", "ProxyPassword", &S::ProxyPassword),
        Integer("LastInfo", "ForeAlpha", &S::ForeAlpha, PositiveOrDefault),
        Integer("LastInfo", "BackAlpha", &S::BackAlpha, PositiveOrDefault),
        Integer("LastInfo", "RefreshInterval", &S::RefreshInterval, RefreshSeconds),
        Integer("LastInfo", "PlusAlpha", &S::PlusAlpha, PositiveOrDefault),
        Integer("LastInfo", "FontSize", &S::FontSize, FontPoints),
        Text("LastInfo", "Font", &S::Font),
        Colour("LastInfo", "ForeColor", &S::ForeColor),
        Colour("LastInfo", "TitleFontColor", &S::TitleFontColor),
        Colour("LastInfo", "BackColor", &S::BackColor),
        Colour("LastInfo", "rise", &S::rise),
        Colour("LastInfo", "fall", &S::fall),
        Colour("LastInfo", "flat", &S::flat),
        Boolean("LastInfo", "SaveFlow", &S::SaveFlow),
        Boolean("LastInfo", "AutoCloseMsg", &S::AutoCloseMsg),
        Integer("LastInfo", "CloseMsgTime", &S::CloseMsgTime),
        Boolean("LastInfo", "RemindAll", &S::RemindAll),
        Integer("LastInfo", "RemindType", &S::RemindType),
        Boolean("LastInfo", "DesktopNotices", &S::DesktopNotices),
        Integer("LastInfo", "IconIndex", &S::IconIndex),
        Boolean("FstToVl", "FstToVlOn", &S::FstToVlOn),
        Float("FstToVl", "FstToVlValue", &S::FstToVlValue),
        Float("Set", "StampTax", &S::StampTax),
        Float("Set", "Commission", &S::Commission),
        TodayAsCurDate(),
        Text("LastInfo", "UnusualFilter", &S::UnusualFilter, KindFilter),
        Boolean("LastInfo", "Twinkle", &S::Twinkle),
        Integer("LastInfo", "SelTagType", &S::SelTagType),
        Colour("LastInfo", "SelTagColor", &S::SelTagColor),
        Integer("LastInfo", "ShowFieldType", &S::ShowFieldType),
        Boolean("LastInfo", "UsePool", &S::UsePool),
        Boolean("LastInfo", "ShowFixBK815", &S::ShowFixBK815),
        Boolean("LastInfo", "ShowFixBK816", &S::ShowFixBK816),
        Boolean("LastInfo", "ShowFixBK817", &S::ShowFixBK817),
        Integer("LastInfo", "ShowFixStockCount", &S::ShowFixStockCount),
        Integer("Net", "MaxReplyMB", &S::MaxReplyMB, PositiveOrDefault),
        Integer("Net", "FetchTimeLimit", &S::FetchTimeLimit, PositiveOrDefault),
    };
    return table;
}
} // namespace

void LoadSettings() {
    // Reads with the current date as today.
    LoadSettings(QDate::currentDate());
}

void LoadSettings(const QDate& today) {
    // Members that no row names keep their default-constructed values. SetSettings is called once,
    // after every row has been read.
    TSettings settings;
    const LoadContext context{DataFile(QStringLiteral("config.ini")), today};
    for (const SettingKey& row : SettingTable())
        row.read(settings, context);
    SetSettings(settings);
}

// Compares the stored text, not the values: two values that give the same text, such as a colour,
// count as unchanged.
QList<IniSectionValues> ChangedSettingKeys(const TSettings& before, const TSettings& after) {
    QList<IniSectionValues> sections;
    for (const SettingKey& row : SettingTable()) {
        if (!row.text)
            continue;
        const QString text = row.text(after);
        if (text == row.text(before))
            continue;
        // Each section appears once, in the order of its first changed row, so all changed keys
        // can be written in one replacement of the file.
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const IniSectionValues& s) { return s.section == row.section; });
        if (it == sections.end())
            it = sections.insert(sections.end(), IniSectionValues{row.section, {}});
        it->values.append({row.key, text});
    }
    return sections;
}
