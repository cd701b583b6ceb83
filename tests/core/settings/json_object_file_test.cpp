/*
 * Checks that SaveObjectToJsonFile writes an object's declared Qt properties as one line of
 * compact UTF-8 JSON without objectName, and that LoadObjectFromJsonFile reads them back. On load,
 * member names match in any case, a wrong type or null leaves the field alone, and unknown members
 * are skipped. A missing or truncated file, or a folder that does not exist, gives false.
 */
#include "core/settings/JsonObjectFile.h"

#include "SettingsTestFiles.h"

#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Five properties of different types; their defaults are what a partial load must leave in place.
class TChartPara : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ShowDays MEMBER FShowDays)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(QString Title MEMBER FTitle)
    Q_PROPERTY(bool ShowVol MEMBER FShowVol)
    Q_PROPERTY(QStringList Lines MEMBER FLines)

public:
    int FShowDays = 100;
    double FRatio = 0.5;
    QString FTitle = QStringLiteral("K线");
    bool FShowVol = true;
    QStringList FLines{"MA5", "MA10"};
};
} // namespace

TEST(JsonObjectFile, PropertiesRoundTripAsCompactUtf8) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Para.ini");
    TChartPara saved;
    // objectName is also a QObject property, but it must not be saved.
    saved.setObjectName("not stored");
    saved.FShowDays = 250;
    saved.FRatio = 0.125;
    saved.FTitle = QStringLiteral("日线（前复权）");
    saved.FShowVol = false;
    saved.FLines = {"MA20"};
    ASSERT_TRUE(SaveObjectToJsonFile(&saved, file));
    const QByteArray bytes = ReadBytes(file);
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains("objectName"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("日线（前复权）").toUtf8()));

    TChartPara loaded;
    ASSERT_TRUE(LoadObjectFromJsonFile(&loaded, file));
    EXPECT_EQ(loaded.FShowDays, 250);
    EXPECT_DOUBLE_EQ(loaded.FRatio, 0.125);
    EXPECT_EQ(loaded.FTitle, saved.FTitle);
    EXPECT_FALSE(loaded.FShowVol);
    EXPECT_EQ(loaded.FLines, QStringList({"MA20"}));
}

TEST(JsonObjectFile, MissingWrongOrUnreadableMembersLeaveValuesAlone) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Para.ini");
    TChartPara para;
    EXPECT_FALSE(LoadObjectFromJsonFile(&para, file)); // no file
    // The file starts with a UTF-8 byte order mark, which must not stop parsing. Ratio holds text
    // and ShowVol is null, so both keep their defaults.
    WriteBytes(file, "\xEF\xBB\xBF{\"showdays\":60,\"Ratio\":\"half\",\"ShowVol\":null,\"Unknown\":1}");
    EXPECT_TRUE(LoadObjectFromJsonFile(&para, file));
    EXPECT_EQ(para.FShowDays, 60); // names match in any letter case
    EXPECT_DOUBLE_EQ(para.FRatio, 0.5);
    EXPECT_TRUE(para.FShowVol);
    EXPECT_EQ(para.FTitle, QStringLiteral("K线"));
    // Truncated JSON fails the load and leaves the values from the earlier load untouched.
    WriteBytes(file, "{\"ShowDays\":");
    EXPECT_FALSE(LoadObjectFromJsonFile(&para, file));
    EXPECT_EQ(para.FShowDays, 60);
    EXPECT_FALSE(SaveObjectToJsonFile(&para, dir.filePath("no/such/folder/Para.ini")));
}

#include "json_object_file_test.moc"
