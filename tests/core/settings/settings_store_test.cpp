// The settings store: a change is written at once, only where a value
// changed, reads back as it was set, and a failed write changes nothing.
#include "core/settings/SettingsStore.h"

#include "SettingsTestFiles.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of the table: a change applied to the snapshot, and the section, key and text expected
// in the config INI file afterwards.
struct StoreCase {
    const char* name;
    std::function<void(TSettings&)> change;
    const char* section;
    const char* key;
    const char* stored;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    // The data files must exist before LoadSettings reads them. The counter's connection uses
    // FReceiver as its context, so it ends when the fixture is destroyed.
    void SetUp() override {
        ASSERT_TRUE(EnsureDataFiles());
        LoadSettings(QDate(2024, 12, 10));
        QObject::connect(&SettingsStore(), &TSettingsStore::settingsChanged, &FReceiver,
                         [this] { ++FChanged; });
    }
    ScopedDataDir FData;
    ScopedSettings FSaved;
    QObject FReceiver;
    int FChanged = 0;
};

// One row of every kind of key: it is stored in the file's form, and a
// reload gives back exactly the snapshot that was set.
TEST_F(SettingsStoreTest, AChangeIsStoredAtOnceAndReadsBackTheSame) {
    // The colour row expects a named form in the file rather than digits, and the float row
    // expects no trailing zeros.
    const StoreCase cases[] = {
        {"integer", [](TSettings& s) { s.RefreshInterval = 7; }, "LastInfo", "RefreshInterval", "7"},
        {"text", [](TSettings& s) { s.Font = QStringLiteral("宋体"); }, "LastInfo", "Font", "宋体"},
        {"boolean", [](TSettings& s) { s.SaveFlow = true; }, "LastInfo", "SaveFlow", "1"},
        {"float", [](TSettings& s) { s.StampTax = 0.0005; }, "Set", "StampTax", "0.0005"},
        {"colour", [](TSettings& s) { s.BackColor = 0xff000080; }, "LastInfo", "BackColor", "clNavy"},
        {"other section", [](TSettings& s) { s.FetchTimeLimit = 30; }, "Net", "FetchTimeLimit", "30"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each successful Change must emit settingsChanged exactly once.
        const int before = FChanged;
        ASSERT_TRUE(SettingsStore().Change(c.change));
        EXPECT_EQ(FChanged, before + 1);
        EXPECT_EQ(IniReadString(ConfigIniFile(), c.section, c.key, "missing"), QString::fromUtf8(c.stored));
        // The snapshot is copied before the reload so the reloaded settings can be compared with
        // it using ==.
        const TSettings set = *Settings();
        LoadSettings(QDate(2024, 12, 10));
        EXPECT_TRUE(*Settings() == set);
    }
}

TEST_F(SettingsStoreTest, OnlyChangedKeysAreWrittenAndNoChangeWritesNothing) {
    ASSERT_TRUE(SettingsStore().Change([](TSettings& s) { s.FontSize = 12; }));
    // After one change only FontSize is present in LastInfo, so untouched keys are not written
    // out.
    EXPECT_EQ(IniReadSectionKeys(ConfigIniFile(), "LastInfo"), QStringList({"FontSize"}));
    const QByteArray file = ReadBytes(ConfigIniFile());
    // Setting the same value again still returns true, but the file's bytes stay identical and no
    // second signal is emitted, so FChanged stays 1.
    ASSERT_TRUE(SettingsStore().Change([](TSettings& s) { s.FontSize = 12; }));
    EXPECT_EQ(ReadBytes(ConfigIniFile()), file);
    EXPECT_EQ(FChanged, 1);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheSnapshotAsItWas) {
    ASSERT_TRUE(QFile::remove(ConfigIniFile()));
    // A directory at the config file's path makes every write to it fail. The INI cache is cleared
    // after the swap.
    ASSERT_TRUE(QDir().mkdir(ConfigIniFile())); // nothing can be written there
    IniClearCache();
    const TSettings before = *Settings();
    // The failed Change returns false, leaves the snapshot equal to the copy and emits nothing. A
    // key outside the snapshot fails the same way.
    EXPECT_FALSE(SettingsStore().Change([](TSettings& s) { s.FontSize = 12; }));
    EXPECT_TRUE(*Settings() == before);
    EXPECT_EQ(FChanged, 0);
    EXPECT_FALSE(SettingsStore().SetValue("LastInfo", "FMain_Left", "5"));
}

TEST_F(SettingsStoreTest, KeysOutsideTheSnapshotAreWrittenTogetherAndAnnounced) {
    QStringList announced;
    // valueChanged carries the section and the key. The lambda joins them as "section/key" so the
    // order of announcements can be compared.
    QObject::connect(&SettingsStore(), &TSettingsStore::valueChanged, &FReceiver,
                     [&](const QString& section, const QString& key) { announced << section + '/' + key; });
    // SetValues writes both keys in one call and announces each of them in the order given.
    ASSERT_TRUE(SettingsStore().SetValues("LastInfo", {{"FMain_Left", "12"}, {"FMain_Top", "34"}}));
    EXPECT_EQ(SettingsStore().IntValue("LastInfo", "FMain_Left", 0), 12);
    EXPECT_EQ(SettingsStore().IntValue("LastInfo", "FMain_Top", 0), 34);
    EXPECT_EQ(announced, QStringList({"LastInfo/FMain_Left", "LastInfo/FMain_Top"}));
    ASSERT_TRUE(SettingsStore().SetBoolValue("LastInfo", "lotD2", false));
    // The default passed here is true, so reading false shows that the stored value was used.
    EXPECT_FALSE(SettingsStore().BoolValue("LastInfo", "lotD2", true));
}

} // namespace
