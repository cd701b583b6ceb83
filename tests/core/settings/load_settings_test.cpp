#include "core/settings/LoadSettings.h"

#include "SettingsTestFiles.h"
#include "core/AppGlobals.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QDate kToday(2024, 12, 10);
}

TEST(LoadSettings, FirstStartCreatesEmptyFilesAndTakesEveryDefault) {
    ScopedDataDir data;
    ASSERT_TRUE(EnsureDataFiles());
    EXPECT_EQ(QFileInfo(data.file("config.ini")).size(), 0);
    EXPECT_EQ(QFileInfo(data.file("StockInfo.ini")).size(), 0);
    EXPECT_EQ(IniReadSectionKeys(data.file("SelfStock.ini"), "set"), QStringList({"Stocks", "BK"}));
    EXPECT_EQ(IniReadString(data.file("SelfStock.ini"), "set", "Stocks", "x"), "");

    TSettings earlier;
    earlier.FontSize = 20; // something to be replaced
    SetSettings(earlier);
    LoadSettings(kToday);
    EXPECT_TRUE(*Settings() == TSettings{});
    EXPECT_EQ(CurDate(), "20241210");
}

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
    ScopedDataDir data;
    for (const RuleCase& c : cases) {
        WriteBytes(data.file("config.ini"), QByteArray("[LastInfo]\n") + c.key + "=" + c.stored + "\n");
        LoadSettings(kToday);
        EXPECT_EQ(c.field(*Settings()), c.expected) << c.key << "=" << c.stored;
    }
}

TEST(LoadSettings, ColoursAreReadAsNamesOrHexAndUnreadableOnesTakeTheDefault) {
    ScopedDataDir data;
    WriteBytes(data.file("config.ini"), "[LastInfo]\nForeColor=clRed\nBackColor=$00FF0000\nrise=reddish\n"
                                        "SelTagColor=$0000FF00\n");
    LoadSettings(kToday);
    const auto s = Settings();
    EXPECT_EQ(s->ForeColor, 0xffff0000u);
    EXPECT_EQ(s->BackColor, 0xff0000ffu); // $00BBGGRR: blue
    EXPECT_EQ(s->SelTagColor, 0xff00ff00u);
    EXPECT_EQ(s->rise, TSettings{}.rise);
    EXPECT_EQ(s->fall, TSettings{}.fall);

    ASSERT_TRUE(WriteColorSetting("LastInfo", "BackColor", ArgbFromRgb(0, 0, 255)));
    ASSERT_TRUE(WriteColorSetting("LastInfo", "rise", ArgbFromRgb(0xff, 0x5f, 0x5f)));
    EXPECT_EQ(IniReadString(data.file("config.ini"), "lastinfo", "backcolor", ""), "clBlue");
    EXPECT_EQ(IniReadString(data.file("config.ini"), "LastInfo", "rise", ""), "$005F5FFF");
}

TEST(LoadSettings, GbkFileWithSetAndSetSectionsLoadsIntact) {
    ScopedDataDir data;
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
