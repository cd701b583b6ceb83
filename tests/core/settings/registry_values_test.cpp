/*
 * Tests the registry-value helpers against an INI file in a temporary directory. SetUp points the
 * helpers at that file and TearDown resets them with an empty path, so each test starts with an
 * empty store. The tests check the default for NewUser, that key names ignore case, subkeys under
 * the program key, values written straight into the file, and that keys outside the program key
 * fall back on reads and fail on writes.
 */
#include "core/settings/RegistryValues.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class RegistryValues : public ::testing::Test {
protected:
    void SetUp() override { RedirectRegistryValues(store); }
    void TearDown() override { RedirectRegistryValues(QString()); }
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir already exists when its path is taken
    // here.
    QString store = dir.filePath("registry.ini");
};
} // namespace

TEST_F(RegistryValues, NewUserDefaultsToTrueAndIsRemembered) {
    EXPECT_TRUE(RegIsNewUser());
    ASSERT_TRUE(RegSetNewUser(false));
    EXPECT_FALSE(RegIsNewUser());
    EXPECT_FALSE(RegReadBool("software\\pellucid\\tickerly\\", "NewUser", true)); // key names ignore case
    ASSERT_TRUE(RegWriteBool(kProgramRegKey + "\\Sub", "Flag", true));
    EXPECT_TRUE(RegReadBool(kProgramRegKey + "\\Sub", "Flag", false));
}

TEST_F(RegistryValues, StocksFallbackAndKeysOutsideTheProgram) {
    EXPECT_EQ(RegFallbackStocks(), "");
    {
        // QSettings writes the file directly and syncs when it leaves scope at the end of the
        // block, before the helpers read it.
        QSettings earlier(store, QSettings::IniFormat); // as an older version left it
        earlier.setValue("Stocks", QStringLiteral("sh600030,我的板块;"));
        earlier.setValue("NewUser", 0);
    }
    EXPECT_EQ(RegFallbackStocks(), QStringLiteral("sh600030,我的板块;"));
    // A NewUser stored as 0 reads as false, so the default of true no longer applies.
    EXPECT_FALSE(RegIsNewUser());
    EXPECT_EQ(RegReadString("SOFTWARE\\Other", "Stocks", "def"), "def");
    // A write outside the program key returns false instead of creating the key.
    EXPECT_FALSE(RegWriteBool("SOFTWARE\\Other", "NewUser", false));
}
