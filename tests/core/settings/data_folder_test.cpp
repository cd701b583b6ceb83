/*
 * Checks how ChooseDataFolder picks the folder for the user's files: a given argument first, then
 * the executable's folder when it holds config.ini, then the per-user folder under XDG_DATA_HOME.
 * The chosen folder must exist afterwards, and a folder that cannot be made gives an empty result
 * with an error text.
 */
#include "core/settings/DataFolder.h"

#include "SettingsTestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DataFolder, ArgumentThenPortableFolderThenPerUserFolder) {
    QTemporaryDir root;
    const QString portable = root.filePath("portable");
    const QString plainExe = root.filePath("plain");
    QDir().mkpath(portable);
    QDir().mkpath(plainExe);
    // An empty config.ini is the only difference between portable and plainExe, and it is what
    // makes portable be chosen while plainExe falls through to the per-user folder.
    WriteBytes(portable + "/config.ini", "");
    qputenv("XDG_DATA_HOME", root.filePath("xdg").toUtf8());
    const QString perUser = root.filePath("xdg/Pellucid/Tickerly");

    struct Case {
        QString arg;
        QString exeDir;
        QString expected;
    };
    const Case cases[] = {
        {root.filePath("given/deeper"), portable, root.filePath("given/deeper")},
        {QString(), portable, portable},
        {QString(), plainExe, perUser},
        {QString(), QString(), perUser},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(ChooseDataFolder(c.arg, c.exeDir, &error), c.expected) << c.arg.toStdString();
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
        EXPECT_TRUE(error.isEmpty());
    }
    qunsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, ArgumentThatCannotBeCreatedIsAnError) {
    QTemporaryDir root;
    WriteBytes(root.filePath("file"), "x");
    QString error;
    // The path named file is a regular file, so file/sub cannot be created beneath it.
    EXPECT_TRUE(ChooseDataFolder(root.filePath("file/sub"), root.path(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
