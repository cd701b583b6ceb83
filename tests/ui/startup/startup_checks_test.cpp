/*
 * Tests the first-run check and the colour-depth check, with registry values redirected to an ini
 * file in a per-test data folder. The fixture replaces opening a document and showing the welcome
 * with recording actions, so each test counts what FirstRunCheck asked for. It also reads back the
 * ShowVerHelp value stored in the config ini.
 */
#include "StartupTestSupport.h"
#include "app/StartupChecks.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/RegistryValues.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class FirstRunTest : public ::testing::Test {
protected:
    // TearDown undoes the redirection so that later tests use the normal store.
    void SetUp() override { RedirectRegistryValues(FDir.file("registry.ini")); }
    void TearDown() override { RedirectRegistryValues(QString()); }

    void PutHelpDocument() {
        QFile doc(FDir.file(HelpDocumentName()));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("help");
    }
    TFirstRunActions Recording() {
        return {[this](const QString& path) {
                    FOpened << path;
                    return true;
                },
                [this] { ++FWelcomes; }};
    }
    QString ShowVerHelp() const {
        return IniReadString(ConfigIniFile(), "LastInfo", "ShowVerHelp", "<missing>");
    }

    ScopedDataDir FDir;
    QStringList FOpened;
    int FWelcomes = 0;
};
} // namespace

TEST_F(FirstRunTest, HelpDocumentOpensOncePerNewVersion) {
    struct Case {
        const char* stored; // null: key missing
        bool docPresent;
        bool opens;
    };
    // Help opens only when the stored version is missing or below 14.7 and the document exists.
    // The stored value is raised to 14.7 unless it is already at or above it, even when nothing
    // opens, as in the last case.
    const Case cases[] = {
        {nullptr, true, true}, {"14.6", true, true},   {"14.7", true, false},
        {"15.0", true, false}, {"14.6", false, false},
    };
    for (const Case& c : cases) {
        QFile::remove(FDir.file(HelpDocumentName()));
        QFile::remove(ConfigIniFile());
        if (c.docPresent)
            PutHelpDocument();
        if (c.stored)
            IniWriteString(ConfigIniFile(), "LastInfo", "ShowVerHelp", QString::fromLatin1(c.stored));
        FOpened.clear();
        // Clearing the new-user flag keeps the welcome out of these cases.
        RegSetNewUser(false);

        FirstRunCheck(Recording());
        const QString label = QStringLiteral("%1/%2").arg(c.stored ? c.stored : "none").arg(c.docPresent);
        EXPECT_EQ(FOpened, c.opens ? QStringList{FDir.file(HelpDocumentName())} : QStringList{})
            << label.toStdString();
        // The comparison is between strings: for example, "15.0" >= "14.7", so 15.0 stays.
        const QString expected = c.stored && QString::fromLatin1(c.stored) >= "14.7" ? c.stored : "14.7";
        EXPECT_EQ(ShowVerHelp(), expected) << label.toStdString();

        FOpened.clear();
        // A second run with the same stored value must open nothing.
        FirstRunCheck(Recording());
        EXPECT_TRUE(FOpened.isEmpty()) << "a second start opens nothing: " << label.toStdString();
    }
}

TEST_F(FirstRunTest, NewUserIsWelcomedOnceAndTheFlagIsClearedFirst) {
    bool flagWhenShown = true;
    TFirstRunActions actions = Recording();
    // The action captures the flag at the moment the welcome runs, which proves the flag is
    // cleared before the welcome shows.
    actions.ShowWelcome = [&] {
        flagWhenShown = RegIsNewUser();
        ++FWelcomes;
    };
    EXPECT_TRUE(RegIsNewUser()); // a fresh store counts as a new user
    FirstRunCheck(actions);
    FirstRunCheck(actions);
    EXPECT_EQ(FWelcomes, 1);
    EXPECT_FALSE(flagWhenShown); // a crash while the welcome shows does not repeat it
    EXPECT_FALSE(RegIsNewUser());
}

TEST(ColorDepth, WarnsOnlyAtSixteenBits) {
    for (int depth : {8, 15, 16, 24, 32}) {
        QString shown;
        // Only depth 16 returns true and passes the warning text to the callback; 8, 15, 24 and 32
        // leave the shown text empty.
        EXPECT_EQ(CheckColorDepth(depth, [&](const QString& text) { shown = text; }), depth == 16) << depth;
        EXPECT_EQ(shown, depth == 16 ? ColorDepthWarning() : QString()) << depth;
    }
    EXPECT_EQ(ColorDepthWarning(),
              QStringLiteral("检测到你的系统是增强色(16位)，要正常运行本软件，需要将系统设成真彩色(32位)。"));
}
