// Keys of many sections written in one replacement of the file: every change
// lands, in place or added, and a name the line format cannot carry refuses
// the whole change.
#include "core/settings/IniFile.h"

#include "SettingsTestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class IniWriteSectionsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("StockInfo.ini"));
};
} // namespace

TEST_F(IniWriteSectionsTest, EveryChangeLandsInOneReplacementOfTheFile) {
    WriteBytes(file, "; kept\n"
                     "[sh600000]\n"
                     "UpTo=11\n"
                     "BuyPrice=9.5\n"
                     "[SZ000001]\n"
                     "Note=银行\n");
    Backdate(file);
    const QList<IniSectionValues> changes = {
        {"sh600000", {{"UpDowTo", "5"}, {"UpTo", "-999"}}},
        {"sz000001", {{"UpDowTo", "5"}}},
        {"sh600030", {{"UpDowTo", "5"}, {"DowTo", "-999"}}},
    };
    ASSERT_TRUE(IniWriteSections(file, changes));
    EXPECT_EQ(ReadBytes(file), QStringLiteral("; kept\n"
                                              "[sh600000]\n"
                                              "UpTo=-999\n"
                                              "BuyPrice=9.5\n"
                                              "UpDowTo=5\n"
                                              "[SZ000001]\n"
                                              "Note=银行\n"
                                              "UpDowTo=5\n"
                                              "[sh600030]\n"
                                              "UpDowTo=5\n"
                                              "DowTo=-999\n")
                                   .toUtf8());
    // Read straight after the write, as a dialog does.
    EXPECT_EQ(IniReadFloat(file, "SH600030", "updowto", 0), 5);
    EXPECT_EQ(IniReadString(file, "sz000001", "Note", ""), QStringLiteral("银行"));
    EXPECT_TRUE(QFileInfo(file).lastModified() > QDateTime::currentDateTime().addSecs(-60));

    const QDateTime written = QFileInfo(file).lastModified();
    EXPECT_TRUE(IniWriteSections(file, changes)) << "nothing to change is no failure";
    EXPECT_EQ(QFileInfo(file).lastModified(), written) << "and leaves the file alone";
}

TEST_F(IniWriteSectionsTest, ANameTheFormatCannotCarryRefusesTheWholeChange) {
    WriteBytes(file, "[sh600000]\nUpTo=11\n");
    const QByteArray before = ReadBytes(file);
    const struct {
        const char* why;
        IniSectionValues bad;
    } cases[] = {
        {"section with ]", {"sh6]", {{"UpTo", "1"}}}},
        {"key with =", {"sh600001", {{"Up=To", "1"}}}},
        {"value with a line break", {"sh600001", {{"UpTo", "1\n[x]"}}}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IniWriteSections(file, {{"sh600000", {{"UpTo", "12"}}}, c.bad})) << c.why;
        EXPECT_EQ(ReadBytes(file), before) << c.why;
    }
}

// One replacement must leave the same file as the same keys written one by
// one: existing keys in place, new ones at the end of their section's first
// occurrence (before its blank lines), new sections at the end in order.
TEST_F(IniWriteSectionsTest, LeavesTheFileThatOneWriteAtATimeWouldLeave) {
    const QByteArray start = "; head\n"
                             "[A]\n"
                             "k1=1\n"
                             "\n"
                             "[b]\n"
                             "k1=1\n"
                             "[a]\n"
                             "k2=2\n";
    const struct {
        const char* why;
        QList<IniSectionValues> changes;
    } cases[] = {
        {"existing and added keys",
         {{"a", {{"k1", "10"}, {"k3", "3"}}}, {"B", {{"k2", "20"}}}, {"a", {{"k4", "4"}, {"k2", "22"}}}}},
        {"new sections and a key added twice",
         {{"c", {{"x", "1"}}}, {"d", {{"y", "2"}}}, {"C", {{"x", "3"}, {"z", "4"}}}}},
        {"nothing added", {{"A", {{"K1", "5"}}}}},
    };
    const QString alone = dir.filePath(QStringLiteral("alone.ini"));
    for (const auto& c : cases) {
        WriteBytes(file, start);
        WriteBytes(alone, start);
        ASSERT_TRUE(IniWriteSections(file, c.changes)) << c.why;
        for (const IniSectionValues& s : c.changes)
            for (const auto& [key, value] : s.values)
                ASSERT_TRUE(IniWriteString(alone, s.section, key, value)) << c.why;
        EXPECT_EQ(ReadBytes(file), ReadBytes(alone)) << c.why;
    }
}
