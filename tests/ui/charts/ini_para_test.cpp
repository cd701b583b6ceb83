// Para.ini: the defaults, a round trip, and a file that could not be read.
#include "ChartTestSupport.h"
#include "core/charts/IniPara.h"

#include <QFile>

namespace {
using IniParaTest = ChartTest;

// ASSERT_TRUE in a void function returns early on failure; QFile closes at the end of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(IniParaTest, DefaultsWrittenInDeclarationOrder) {
    TIniPara para;
    const QByteArray json = para.ToJson();
    // ToJson writes compactly, with no spaces, and in member declaration order.
    EXPECT_TRUE(json.startsWith(R"({"TLColor":0,"TLVColor":2588671,"T_ShowBasInfo":true,)"))
        << json.toStdString();
    EXPECT_TRUE(json.contains(R"("MA5Color":9528130,"MA10Color":13002363,)")) << json.toStdString();
    EXPECT_TRUE(json.endsWith(R"("ShowClientV":true,"ShowRollBar":true})")) << json.toStdString();
    // The band's switch follows the moving-average one and is off.
    EXPECT_TRUE(json.contains(R"("ShowMAInfo":true,"ShowBoll":false,"ShowDay":true)")) << json.toStdString();
    // All values are numbers or booleans, so 23 colons means 23 members.
    EXPECT_EQ(json.count(':'), 23);
}

TEST_F(IniParaTest, RoundTripAndPartialFiles) {
    const QString file = Dir.file("Para.ini");
    TIniPara para;
    // Load returns true for a missing file and keeps the defaults.
    EXPECT_TRUE(para.Load(file)) << "a missing file keeps the defaults";
    para.TLColor = 255;
    para.MA60Color = 0x123456;
    para.T_ShowTime = false;
    para.ShowRollBar = false;
    ASSERT_TRUE(para.Save(file));
    TIniPara back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.ToJson(), para.ToJson());

    // Members that are absent keep their values; names match in any case.
    WriteFile(file, R"({"showday":false,"MA5Color":7})");
    TIniPara partial;
    partial.ShowBoll = true;
    ASSERT_TRUE(partial.Load(file));
    EXPECT_FALSE(partial.ShowDay);
    EXPECT_TRUE(partial.ShowBoll) << "a file from before the switch leaves it alone";
    EXPECT_EQ(partial.MA5Color, 7);
    EXPECT_EQ(partial.TLVColor, 2588671);
}

TEST_F(IniParaTest, UnchangedValuesAreNotWrittenAgain) {
    const QString file = Dir.file("Para.ini");
    // Spaced and partial: the values read back are the defaults but for one.
    const QByteArray spaced = R"({ "TLColor" : 255 })";
    WriteFile(file, spaced);
    TIniPara para;
    ASSERT_TRUE(para.Load(file));
    // Save writes only when a value differs from what was loaded, so the spaced file is left byte
    // for byte.
    EXPECT_TRUE(para.Save(file));
    EXPECT_EQ(ReadFile(file), spaced) << "nothing changed: the file is left as it was";
    para.ShowDay = false;
    ASSERT_TRUE(para.Save(file));
    // A change makes Save rewrite the whole file in ToJson form.
    EXPECT_EQ(ReadFile(file), para.ToJson());
    para.ShowDay = true;
    // Setting the value back still differs from the false now on disk, so it is written again.
    ASSERT_TRUE(para.Save(file));
    EXPECT_TRUE(ReadFile(file).contains(R"("ShowDay":true)"));
}

TEST_F(IniParaTest, AnUnreadableFileIsNeverOverwrittenUntilAChange) {
    const QString file = Dir.file("Para.ini");
    for (const QByteArray& bad :
         {QByteArray("{\"TLColor\":1,"), QByteArray("[1,2]"), QByteArray("\xff\xfe garbage")}) {
        SCOPED_TRACE(bad.toStdString());
        WriteFile(file, bad);
        TIniPara para;
        EXPECT_FALSE(para.Load(file));
        // After a failed Load, Save refuses and leaves the bad file untouched.
        EXPECT_FALSE(para.Save(file));
        EXPECT_EQ(ReadFile(file), bad);
        // MarkChanged lifts that refusal, and the next Save replaces the file with the full JSON.
        para.MarkChanged();
        EXPECT_TRUE(para.Save(file));
        EXPECT_EQ(ReadFile(file), para.ToJson());
    }
}
} // namespace
