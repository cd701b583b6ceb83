// The owner of StockInfo.ini's thresholds and cost records writes what the
// quote record reads back, keeps one "off" marker, and never half-writes.
#include "core/quote/StockInfoRecords.h"
#include "core/quote/StockRec.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each test gets its own StockInfo.ini. bytes() returns the raw file, or nothing when it cannot be
// opened, for comparing before and after.
class StockInfoRecordsTest : public ::testing::Test {
protected:
    ScopedDataDir dir;
    QString stockInfo() const { return dir.file(QStringLiteral("StockInfo.ini")); }
    QByteArray bytes() const {
        QFile f(stockInfo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One call writes all three keys into each id's section. A fresh record reads them back through
// SetStockID, and exact equality shows 12.5, 9.75 and 0.03 survive the trip through text.
TEST_F(StockInfoRecordsTest, ThresholdsOfManySecuritiesReachEveryQuoteRecord) {
    ASSERT_TRUE(StoreThresholds({QStringLiteral("sh600000"), QStringLiteral("sz000001")},
                                {{kUpToKey, 12.5}, {kDowToKey, 9.75}, {kUpDowToKey, 0.03}}));
    for (const char* id : {"sh600000", "sz000001"}) {
        TStockRec rec;
        rec.SetStockID(QString::fromLatin1(id));
        EXPECT_EQ(rec.UpTo, 12.5) << id;
        EXPECT_EQ(rec.DowTo, 9.75) << id;
        EXPECT_EQ(rec.UpDowTo, 0.03) << id;
    }
    // Only the keys given are touched.
    ASSERT_TRUE(StoreThresholds({QStringLiteral("sh600000")}, {{kUpDowToKey, kThresholdUnset}}));
    EXPECT_EQ(StoredThreshold(QStringLiteral("sh600000"), kUpToKey), 12.5);
    EXPECT_FALSE(IsThresholdSet(StoredThreshold(QStringLiteral("sh600000"), kUpDowToKey)));
}

// Raw strings are written past StoreThresholds. -998.5 reads as off while -997 reads as set, and a
// missing key or unknown section reads as kThresholdUnset.
TEST_F(StockInfoRecordsTest, OneMarkerMeansOff) {
    ASSERT_TRUE(IniWriteStrings(stockInfo(), QStringLiteral("sh600000"),
                                {{kUpToKey, QStringLiteral("-998.5")}, {kDowToKey, QStringLiteral("-997")}}));
    const struct {
        const char* key;
        bool set;
    } cases[] = {
        {"UpTo", false},    // an older file's large negative stays off
        {"DowTo", true},    // just above the marker's range
        {"UpDowTo", false}, // never written
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsThresholdSet(StoredThreshold(QStringLiteral("sh600000"), QString::fromLatin1(c.key))),
                  c.set)
            << c.key;
    EXPECT_FALSE(IsThresholdSet(kThresholdUnset));
    EXPECT_EQ(StoredThreshold(QStringLiteral("sz000002"), kUpToKey), kThresholdUnset);
}

// Infinity or NaN in one key fails the whole batch: neither the valid DowTo nor the second id is
// written, and the file stays byte for byte.
TEST_F(StockInfoRecordsTest, AValueThatWouldNotReadBackLeavesTheFileAsItWas) {
    ASSERT_TRUE(StoreThresholds({QStringLiteral("sh600000")}, {{kUpToKey, 10}}));
    const QByteArray before = bytes();
    for (const double bad :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(StoreThresholds({QStringLiteral("sh600000"), QStringLiteral("sz000001")},
                                     {{kDowToKey, 1}, {kUpToKey, bad}}));
    EXPECT_EQ(bytes(), before);
}

TEST_F(StockInfoRecordsTest, CostRecordIsWhatTheQuoteRecordCosts) {
    // Fields go in the order buying price, selling price, quantity, note. UpdateCost loads them
    // and sets LoadIni.
    ASSERT_TRUE(
        StoreCostRecord(QStringLiteral("sh600000"), {QStringLiteral("10"), QStringLiteral("11"),
                                                     QStringLiteral("1000"), QStringLiteral("长线")}));
    TStockRec rec;
    rec.SetStockID(QStringLiteral("sh600000"));
    rec.UpdateCost();
    EXPECT_TRUE(rec.LoadIni);
    EXPECT_EQ(rec.BuyPrice, QStringLiteral("10"));
    EXPECT_EQ(rec.SelPrice, QStringLiteral("11"));
    EXPECT_EQ(rec.BuyQry, QStringLiteral("1000"));
    EXPECT_EQ(rec.Note, QStringLiteral("长线"));
    // A note with a line break cannot be stored, and says so.
    EXPECT_FALSE(StoreCostRecord(QStringLiteral("sh600000"), {{}, {}, {}, QStringLiteral("a\nb")}));
}

} // namespace
