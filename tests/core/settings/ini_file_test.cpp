/*
 * Exercises the INI helpers on real files in a temporary folder. The tests cover sections and keys
 * that match in any case across duplicate sections, number and boolean parsing, per-line decoding
 * of UTF-8, GBK and byte order marks with rewriting as UTF-8, refusal of names and values the line
 * format cannot carry, failure when the file cannot be replaced, reads that see outside changes
 * through the cache, and concurrent writers. Each test writes its starting bytes with WriteBytes
 * and compares the result with ReadBytes byte for byte.
 */
#include "core/settings/IniFile.h"

#include "SettingsTestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace {
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Each test gets a config.ini path in its own new temporary folder; the file does not exist
    // until the test writes it.
    QString file = dir.filePath(QStringLiteral("config.ini"));
};
} // namespace

TEST_F(IniFileTest, SectionsOfEitherCaseAreOneAndWritesKeepEveryOtherLine) {
    WriteBytes(file, "; kept comment\n"
                     "[Set]\n"
                     "StampTax=0.002\n"
                     "\n"
                     "[LastInfo]\n"
                     "Font = Tahoma \n"
                     "[set]\n"
                     "RRDate=20240105\n"
                     "StampTax=0.009\n");
    EXPECT_EQ(IniReadString(file, "SET", "stamptax", ""), "0.002"); // first occurrence wins
    EXPECT_EQ(IniReadString(file, "Set", "rrdate", ""), "20240105");
    EXPECT_EQ(IniReadString(file, "lastinfo", "FONT", ""), "Tahoma");
    // Keys come from both [Set] and [set] in file order, and the duplicate StampTax is listed only
    // once.
    EXPECT_EQ(IniReadSectionKeys(file, "set"), QStringList({"StampTax", "RRDate"}));

    ASSERT_TRUE(IniWriteString(file, "set", "RRDATE", "20240201"));   // updated where it stands
    ASSERT_TRUE(IniWriteString(file, "SET", "Commission", "0.0003")); // added to the first [Set]
    ASSERT_TRUE(IniWriteString(file, "FstToVl", "FstToVlOn", "1"));   // a new section at the end
    // Commission goes before the blank line that ends the first [Set]. The spaces in "Font =
    // Tahoma " stay on disk even though reads trim them.
    EXPECT_EQ(ReadBytes(file), "; kept comment\n"
                               "[Set]\n"
                               "StampTax=0.002\n"
                               "Commission=0.0003\n"
                               "\n"
                               "[LastInfo]\n"
                               "Font = Tahoma \n"
                               "[set]\n"
                               "RRDate=20240201\n"
                               "StampTax=0.009\n"
                               "[FstToVl]\n"
                               "FstToVlOn=1\n");

    ASSERT_TRUE(IniDeleteKey(file, "SET", "StampTax")); // gone from both sections
    EXPECT_FALSE(IniKeyExists(file, "set", "StampTax"));
    // After the erase, no key is left under any spelling of set, while [LastInfo] between the two
    // sections stays readable.
    ASSERT_TRUE(IniEraseSection(file, "set"));
    EXPECT_TRUE(IniReadSectionKeys(file, "Set").isEmpty());
    EXPECT_EQ(IniReadString(file, "LastInfo", "Font", ""), "Tahoma");
}

TEST_F(IniFileTest, NumbersAndBooleansReadAsWindowsDoes) {
    WriteBytes(file, "[a]\ni1= 12 \ni2=$1F\ni3=12.5\ni4=abc\ni5=-7\n"
                     "b1=1\nb2=0\nb3=5\nb4=true\nf1=0.05\nf2=x\nf3=-1.5e2\nf4=nan\n");
    struct IntCase {
        const char* key;
        int expected;
    };
    // Traced: " 12 " is trimmed to 12, and $1F is read as hexadecimal 31. 12.5 and abc are not
    // integers, so they give the default 99, as a missing key does.
    for (const IntCase& c : {IntCase{"i1", 12}, IntCase{"i2", 31}, IntCase{"i3", 99}, IntCase{"i4", 99},
                             IntCase{"i5", -7}, IntCase{"missing", 99}})
        EXPECT_EQ(IniReadInteger(file, "A", c.key, 99), c.expected) << c.key;
    // Booleans are read as integers: 1 and 5 are true and 0 is false.
    EXPECT_TRUE(IniReadBool(file, "a", "b1", false));
    EXPECT_FALSE(IniReadBool(file, "a", "b2", true));
    EXPECT_TRUE(IniReadBool(file, "a", "b3", false));
    EXPECT_FALSE(IniReadBool(file, "a", "b4", false)); // not an integer: the default
    // Floats accept exponents, so -1.5e2 gives -150; x and nan fall back to the default 1.
    EXPECT_DOUBLE_EQ(IniReadFloat(file, "a", "f1", 1), 0.05);
    EXPECT_DOUBLE_EQ(IniReadFloat(file, "a", "f2", 1), 1);
    EXPECT_DOUBLE_EQ(IniReadFloat(file, "a", "f3", 1), -150);
    EXPECT_DOUBLE_EQ(IniReadFloat(file, "a", "f4", 1), 1);

    // The writes add a new [w] section in call order. Booleans are written as 1 and 0, and 20.0 is
    // written as 20 with no fraction.
    ASSERT_TRUE(IniWriteBool(file, "w", "on", true));
    ASSERT_TRUE(IniWriteBool(file, "w", "off", false));
    ASSERT_TRUE(IniWriteInteger(file, "w", "n", -42));
    ASSERT_TRUE(IniWriteFloat(file, "w", "rate", 0.0003));
    ASSERT_TRUE(IniWriteFloat(file, "w", "whole", 20.0));
    EXPECT_TRUE(ReadBytes(file).endsWith("[w]\non=1\noff=0\nn=-42\nrate=0.0003\nwhole=20\n"));
}

TEST_F(IniFileTest, GbkAndBomFilesReadAndAreRewrittenAsUtf8) {
    const QString sectors = QStringLiteral("我的板块;白酒;");
    // The GBK file uses CRLF line ends. The rewrite keeps them and comes back as UTF-8 with no
    // byte order mark.
    WriteBytes(file, Gbk(QStringLiteral("; 注释\r\n[set]\r\nBK=%1\r\n").arg(sectors)));
    EXPECT_EQ(IniReadString(file, "SET", "BK", ""), sectors);
    ASSERT_TRUE(IniWriteString(file, "set", "Stocks", QStringLiteral("sh600519,白酒;")));
    const QByteArray written = ReadBytes(file);
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(written),
              QStringLiteral("; 注释\r\n[set]\r\nBK=%1\r\nStocks=sh600519,白酒;\r\n").arg(sectors));

    // A UTF-8 byte order mark in front of the first section does not stop [Set] from being found.
    WriteBytes(file, "\xEF\xBB\xBF[Set]\nBK=" + sectors.toUtf8() + "\n");
    EXPECT_EQ(IniReadString(file, "set", "BK", ""), sectors);
}

// One line in another encoding (or a stray byte) must not garble the rest,
// and a write of some other key must not destroy what could not be read.
TEST_F(IniFileTest, EncodingIsDecidedPerLineAndUnreadableLinesSurviveWrites) {
    // These stray bytes leave the line readable in neither encoding.
    const QByteArray stray = "Note=ab\xFF\xFF cd";
    const QByteArray before = "[LastInfo]\nSoftName=" + QStringLiteral("Vantelo测试").toUtf8() + "\n" +
                              Gbk(QStringLiteral("Font=宋体")) + "\n" + stray +
                              "\n[set]\nBK=" + QStringLiteral("我的板块;白酒;").toUtf8() + "\n";
    WriteBytes(file, before);
    const struct {
        const char* section;
        const char* key;
        QString value;
    } reads[] = {{"LastInfo", "SoftName", QStringLiteral("Vantelo测试")},
                 {"LastInfo", "Font", QStringLiteral("宋体")},
                 {"set", "BK", QStringLiteral("我的板块;白酒;")}};
    for (const auto& r : reads)
        EXPECT_EQ(IniReadString(file, r.section, r.key, ""), r.value) << r.key;

    // Rewriting an unchanged value leaves the file alone.
    ASSERT_TRUE(IniWriteString(file, "LastInfo", "SoftName", QStringLiteral("Vantelo测试")));
    EXPECT_EQ(ReadBytes(file), before);

    // The GBK line is carried over as UTF-8; the unreadable one byte for byte.
    ASSERT_TRUE(IniWriteInteger(file, "LastInfo", "ForeAlpha", 90));
    const QByteArray after = "[LastInfo]\nSoftName=" + QStringLiteral("Vantelo测试").toUtf8() + "\n" +
                             QStringLiteral("Font=宋体").toUtf8() + "\n" + stray +
                             "\nForeAlpha=90\n[set]\nBK=" + QStringLiteral("我的板块;白酒;").toUtf8() + "\n";
    // The unreadable line keeps its place, and ForeAlpha is added after it at the end of
    // [LastInfo].
    EXPECT_EQ(ReadBytes(file), after);
    for (const auto& r : reads)
        EXPECT_EQ(IniReadString(file, r.section, r.key, ""), r.value) << r.key;

    // Once the user changes that line it is written like any other.
    ASSERT_TRUE(IniWriteString(file, "LastInfo", "Note", QStringLiteral("备注")));
    EXPECT_TRUE(ReadBytes(file).contains(QStringLiteral("\nNote=备注\n").toUtf8()));
    // Once Note is rewritten, no byte of the old unreadable line remains.
    EXPECT_FALSE(ReadBytes(file).contains("\xFF"));
}

TEST_F(IniFileTest, WhatTheLineFormatCannotCarryIsRefusedAndChangesNothing) {
    WriteBytes(file, "[set]\nBK=a;\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case must be refused: a key holding =, starting with [ or ;, or empty; a value with LF
    // or CR; a section name with ] or a line break. The file must stay byte for byte as it was
    // after each case.
    for (const Case& c : {Case{"set", "a=b", "v"}, Case{"set", "[x", "v"}, Case{"set", ";c", "v"},
                          Case{"set", "", "v"}, Case{"set", "k", "line1\nline2"}, Case{"set", "k", "a\rb"},
                          Case{"a]b", "k", "v"}, Case{"a\nb", "k", "v"}}) {
        EXPECT_FALSE(IniWriteString(file, c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(ReadBytes(file), "[set]\nBK=a;\n");
    }
    // An infinite float is refused as well.
    EXPECT_FALSE(IniWriteFloat(file, "set", "x", std::numeric_limits<double>::infinity()));
}

TEST_F(IniFileTest, AWriteThatCannotReplaceTheFileReportsFailure) {
    // A regular file stands where the folder should be, so config.ini can neither be created nor
    // read: the write fails and the read gives the default.
    const QString notADir = dir.filePath("plain");
    WriteBytes(notADir, "x");
    EXPECT_FALSE(IniWriteString(notADir + "/config.ini", "set", "k", "v"));
    EXPECT_EQ(IniReadString(notADir + "/config.ini", "set", "k", "def"), "def");
}

TEST_F(IniFileTest, ChangesMadeByOthersAreSeenByTheNextRead) {
    WriteBytes(file, "[set]\nk=1\n");
    EXPECT_EQ(IniReadString(file, "set", "k", ""), "1");
    WriteBytes(file, "[set]\nk=2\n"); // same size, same moment: must not come from the cache
    EXPECT_EQ(IniReadString(file, "set", "k", ""), "2");

    Backdate(file); // an old file is cached; a later change still shows
    EXPECT_EQ(IniReadString(file, "set", "k", ""), "2");
    WriteBytes(file, "[set]\nk=3\n");
    EXPECT_EQ(IniReadString(file, "set", "k", ""), "3");
    // A removed file must not be answered from the cache either.
    QFile::remove(file);
    EXPECT_EQ(IniReadString(file, "set", "k", "gone"), "gone");
}

// Four threads each write 25 keys into their own section, sh600000 to sh600003, with a read
// between writes. Every section must end with all 25 keys, so no write may put back a stale copy
// of the file over another thread's write.
TEST_F(IniFileTest, ConcurrentWritersLoseNoKey) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k) {
                IniWriteInteger(file, "sh60000" + QString::number(t), "k" + QString::number(k), k);
                IniReadInteger(file, "sh600000", "k0", 0);
            }
        });
    for (auto& w : writers)
        w.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(IniReadSectionKeys(file, "SH60000" + QString::number(t)).size(), kKeys);
}
