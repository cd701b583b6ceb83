/*
 * Tests LoadSettings, which reads config.ini from the data folder that ScopedDataDir sets up into
 * the global settings returned by Settings(), replacing whatever SetSettings put there. The cases
 * cover a first start with empty files, correction of out-of-range values, colours given by name
 * or as hex, a GBK file with both [Set] and [set], and a table of every key's documented default.
 * One case also writes colours back through SettingsStore::WriteDifference.
 */
#include "core/settings/LoadSettings.h"

#include "SettingsTestFiles.h"
#include "core/AppGlobals.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/util/NumberRoutines.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A fixed date, so CurDate can be checked as 20241210.
const QDate kToday(2024, 12, 10);
}

TEST(LoadSettings, FirstStartCreatesEmptyFilesAndTakesEveryDefault) {
    ScopedDataDir data;
    // EnsureDataFiles leaves config.ini and StockInfo.ini empty, and gives SelfStock.ini empty
    // Stocks and BK keys under [set].
    ASSERT_TRUE(EnsureDataFiles());
    EXPECT_EQ(QFileInfo(data.file("config.ini")).size(), 0);
    EXPECT_EQ(QFileInfo(data.file("StockInfo.ini")).size(), 0);
    EXPECT_EQ(IniReadSectionKeys(data.file("SelfStock.ini"), "set"), QStringList({"Stocks", "BK"}));
    EXPECT_EQ(IniReadString(data.file("SelfStock.ini"), "set", "Stocks", "x"), "");

    TSettings earlier;
    earlier.FontSize = 20; // something to be replaced
    SetSettings(earlier);
    LoadSettings(kToday);
    // After a load from empty files, every field equals a default-constructed TSettings, so
    // FontSize 20 from the earlier settings is gone.
    EXPECT_TRUE(*Settings() == TSettings{});
    EXPECT_EQ(CurDate(), "20241210");
}

// One stored text for one key, and the loaded field formatted as text to compare with expected.
struct RuleCase {
    const char* key;
    const char* stored;
    std::function<QString(const TSettings&)> field;
    QString expected;
};

TEST(LoadSettings, OutOfRangeValuesAreCorrectedAsTheyAreRead) {
    const auto refresh = [](const TSettings& s) { return QString::number(s.RefreshInterval); };
    const auto fontSize = [](const TSettings& s) { return QString::number(s.FontSize); };
    const auto filter = [](const TSettings& s) { return s.UnusualFilter; };
    const QString defaultFilter = TSettings{}.UnusualFilter;
    // Traced cases: RefreshInterval 0 and -3 become 1, 99 becomes 15, and abc gives the default 2.
    // FontSize is held between 8 and 25. Negative alphas and BackAlpha 0 take their defaults of
    // 100, 20 and 30. UnusualFilter falls back to the default when it is empty or holds a
    // non-number or 0, while a trailing comma is kept as written. ShowFixBK816=7 reads as true.
    const RuleCase cases[] = {
        {"RefreshInterval", "0", refresh, "1"},
        {"RefreshInterval", "-3", refresh, "1"},
        {"RefreshInterval", "99", refresh, "15"},
        {"RefreshInterval", "15", refresh, "15"},
        {"RefreshInterval", "abc", refresh, "2"},
        {"FontSize", "30", fontSize, "25"},
        {"FontSize", "5", fontSize, "8"},
        {"FontSize", "12", fontSize, "12"},
        {"ForeAlpha", "-5", [](const TSettings& s) { return QString::number(s.ForeAlpha); }, "100"},
        {"ForeAlpha", "60", [](const TSettings& s) { return QString::number(s.ForeAlpha); }, "60"},
        {"BackAlpha", "0", [](const TSettings& s) { return QString::number(s.BackAlpha); }, "20"},
        {"PlusAlpha", "-1", [](const TSettings& s) { return QString::number(s.PlusAlpha); }, "30"},
        {"UnusualFilter", "abc,1", filter, defaultFilter},
        {"UnusualFilter", "0,8201", filter, defaultFilter},
        {"UnusualFilter", "", filter, defaultFilter},
        {"UnusualFilter", "8201,4,", filter, "8201,4,"},
        {"ShowFixBK816", "7", [](const TSettings& s) { return QString::number(s.ShowFixBK816); }, "1"},
        {"Twinkle", "0", [](const TSettings& s) { return QString::number(s.Twinkle); }, "0"},
    };
    // One data folder serves every case. config.ini is rewritten with a single key each time, so
    // every other field loads at its default.
    ScopedDataDir data;
    for (const RuleCase& c : cases) {
        WriteBytes(data.file("config.ini"), QByteArray("[LastInfo]\n") + c.key + "=" + c.stored + "\n");
        LoadSettings(kToday);
        EXPECT_EQ(c.field(*Settings()), c.expected) << c.key << "=" << c.stored;
    }
}

TEST(LoadSettings, ColoursAreReadAsNamesOrHexAndUnreadableOnesTakeTheDefault) {
    ScopedDataDir data;
    // ForeColor is given by name, and BackColor and SelTagColor in hex. rise holds text that is no
    // colour, so it keeps its default, as the absent fall does.
    WriteBytes(data.file("config.ini"), "[LastInfo]\nForeColor=clRed\nBackColor=$00FF0000\nrise=reddish\n"
                                        "SelTagColor=$0000FF00\n");
    LoadSettings(kToday);
    const auto s = Settings();
    // Colours are held as ARGB with full alpha, so clRed is 0xffff0000.
    EXPECT_EQ(s->ForeColor, 0xffff0000u);
    EXPECT_EQ(s->BackColor, 0xff0000ffu); // $00BBGGRR: blue
    EXPECT_EQ(s->SelTagColor, 0xff00ff00u);
    EXPECT_EQ(s->rise, TSettings{}.rise);
    EXPECT_EQ(s->fall, TSettings{}.fall);

    // other differs from written only in BackColor and rise. Blue is written back as the name
    // clBlue. Red FF with green and blue 5F has no name and goes out in $00BBGGRR order as
    // $005F5FFF.
    TSettings written = *Settings(), other = *Settings();
    written.BackColor = ArgbFromRgb(0, 0, 255);
    written.rise = ArgbFromRgb(0xff, 0x5f, 0x5f);
    other.BackColor = other.rise = 0;
    ASSERT_TRUE(SettingsStore().WriteDifference(other, written, "LastInfo", {}));
    EXPECT_EQ(IniReadString(data.file("config.ini"), "lastinfo", "backcolor", ""), "clBlue");
    EXPECT_EQ(IniReadString(data.file("config.ini"), "LastInfo", "rise", ""), "$005F5FFF");
}

TEST(LoadSettings, GbkFileWithSetAndSetSectionsLoadsIntact) {
    ScopedDataDir data;
    // The file is GBK with CRLF line ends. [Set] and [set] act as one section, so StampTax from
    // the first and Commission from the second both load.
    WriteBytes(data.file("config.ini"),
               Gbk(QStringLiteral("[LastInfo]\r\nFont=宋体\r\nProxyServer=代理.example\r\n"
                                  "ProxyAuth=1\r\n[Set]\r\nStampTax=0.0005\r\n"
                                  "[FstToVl]\r\nFstToVlOn=1\r\nFstToVlValue=0.07\r\n"
                                  "[set]\r\nCommission=0.00025\r\nRRDate=20241101\r\n")));
    LoadSettings(kToday);
    const auto s = Settings();
    EXPECT_EQ(s->Font, QStringLiteral("宋体"));
    EXPECT_EQ(s->ProxyServer, QStringLiteral("代理.example"));
    EXPECT_TRUE(s->ProxyAuth);
    EXPECT_DOUBLE_EQ(s->StampTax, 0.0005);
    EXPECT_DOUBLE_EQ(s->Commission, 0.00025);
    EXPECT_TRUE(s->FstToVlOn);
    EXPECT_DOUBLE_EQ(s->FstToVlValue, 0.07);
}

// Every setting LoadSettings reads, with its default written as config.ini's
// key table states it (colours as their text in the file), so a default
// changed by mistake in the code is caught here.
TEST(LoadSettings, AnEmptyConfigGivesTheDocumentedDefaultOfEveryKey) {
    using Get = std::function<QString(const TSettings&)>;
    // Each helper turns a member pointer into a getter that formats the field as text, so every
    // row of the table compares plain strings.
    const auto number = [](auto member) {
        return Get([member](const TSettings& s) { return QString::number(s.*member); });
    };
    const auto flag = [](bool TSettings::*member) {
        return Get(
            [member](const TSettings& s) { return QString::fromLatin1(s.*member ? "true" : "false"); });
    };
    const auto text = [](QString TSettings::*member) {
        return Get([member](const TSettings& s) { return s.*member; });
    };
    const auto colour = [](Argb TSettings::*member) {
        return Get([member](const TSettings& s) { return ColorToText(s.*member); });
    };
    const auto fraction = [](double TSettings::*member) {
        return Get([member](const TSettings& s) { return ShortestDecimal(s.*member); });
    };
    using S = TSettings;
    const struct {
        const char* section;
        const char* key;
        const char* documented;
        Get loaded;
    } table[] = {
        {"LastInfo", "ProxyType", "0", number(&S::ProxyType)},
        {"LastInfo", "ProxyServer", "", text(&S::ProxyServer)},
        {"LastInfo", "ProxyPort", "80", text(&S::ProxyPort)},
        {"LastInfo", "ProxyAuth", "false", flag(&S::ProxyAuth)},
        {"LastInfo", "ProxyUsername", "", text(&S::ProxyUsername)},
        {"LastInfo", "ProxyPassword", "", text(&S::ProxyPassword)},
        {"LastInfo", "ForeAlpha", "100", number(&S::ForeAlpha)},
        {"LastInfo", "BackAlpha", "20", number(&S::BackAlpha)},
        {"LastInfo", "RefreshInterval", "2", number(&S::RefreshInterval)},
        {"LastInfo", "PlusAlpha", "30", number(&S::PlusAlpha)},
        {"LastInfo", "FontSize", "9", number(&S::FontSize)},
        {"LastInfo", "Font", "Arial", text(&S::Font)},
        {"LastInfo", "ForeColor", "$00323232", colour(&S::ForeColor)},
        {"LastInfo", "TitleFontColor", "$00323232", colour(&S::TitleFontColor)},
        {"LastInfo", "BackColor", "clBlue", colour(&S::BackColor)},
        {"LastInfo", "rise", "$005F5FFF", colour(&S::rise)},
        {"LastInfo", "fall", "$00007F00", colour(&S::fall)},
        {"LastInfo", "flat", "$00646464", colour(&S::flat)},
        {"LastInfo", "SaveFlow", "false", flag(&S::SaveFlow)},
        {"LastInfo", "AutoCloseMsg", "false", flag(&S::AutoCloseMsg)},
        {"LastInfo", "CloseMsgTime", "10", number(&S::CloseMsgTime)},
        {"LastInfo", "RemindAll", "false", flag(&S::RemindAll)},
        {"LastInfo", "RemindType", "0", number(&S::RemindType)},
        {"LastInfo", "DesktopNotices", "false", flag(&S::DesktopNotices)},
        {"LastInfo", "IconIndex", "0", number(&S::IconIndex)},
        {"LastInfo", "UnusualFilter",
         "8201,8202,8193,4,32,64,8207,8209,8211,8213,8215,8204,8203,8194,8,16,128,8208,8210,8212,8214,8216",
         text(&S::UnusualFilter)},
        {"LastInfo", "Twinkle", "true", flag(&S::Twinkle)},
        {"LastInfo", "SelTagType", "1", number(&S::SelTagType)},
        {"LastInfo", "SelTagColor", "$00FAB4B4", colour(&S::SelTagColor)},
        {"LastInfo", "ShowFieldType", "0", number(&S::ShowFieldType)},
        {"LastInfo", "UsePool", "false", flag(&S::UsePool)},
        {"LastInfo", "ShowFixBK815", "false", flag(&S::ShowFixBK815)},
        {"LastInfo", "ShowFixBK816", "false", flag(&S::ShowFixBK816)},
        {"LastInfo", "ShowFixBK817", "false", flag(&S::ShowFixBK817)},
        {"LastInfo", "ShowFixStockCount", "20", number(&S::ShowFixStockCount)},
        {"FstToVl", "FstToVlOn", "false", flag(&S::FstToVlOn)},
        {"FstToVl", "FstToVlValue", "0.05", fraction(&S::FstToVlValue)},
        {"Set", "StampTax", "0.001", fraction(&S::StampTax)},
        {"Set", "Commission", "0.0003", fraction(&S::Commission)},
    };
    // Font and Twinkle are set away from their defaults, so the table can show that the load
    // replaced them.
    ScopedDataDir data;
    ScopedSettings restore;
    TSettings changed;
    changed.Font = QStringLiteral("Tahoma"); // something to be replaced
    changed.Twinkle = false;
    SetSettings(changed);
    // An empty config.ini leaves every key missing, so each field must come back at its default.
    WriteBytes(data.file("config.ini"), "");
    LoadSettings(kToday);
    const auto loaded = Settings();
    // The failure message names the section and key of the row that differs.
    for (const auto& row : table)
        EXPECT_EQ(row.loaded(*loaded), QString::fromUtf8(row.documented)) << row.section << "/" << row.key;
}
