// The direct scan of the movement reply against the JSON reader: wherever
// the scan takes a reply, it must read what the reader reads.

#include "core/boards/UnusualReplyScan.h"

#include <gtest/gtest.h>

namespace {

// Compares one field as both readers report it: whether it was a JSON string, its text, and its
// scalar value.
void ExpectSame(const TFieldValue& scanned, const TFieldValue& read, const char* name) {
    EXPECT_EQ(scanned.IsString, read.IsString) << name;
    EXPECT_EQ(scanned.Text, read.Text) << name;
    EXPECT_EQ(scanned.Scalar, read.Scalar) << name;
}

// Builds depth nested empty arrays, e.g. Nested(2) is "[[]]", to push the nesting past what the
// scan takes.
QString Nested(int depth) {
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

// Cases the scan takes include outer whitespace, unknown keys with nested values, non-object
// entries (5, "s" and [] each count as a movement), a 20-digit integer, 1e308, -0, and a missing
// data or allstock (zero movements). It declines escapes, capitalised literals or keys, duplicate
// keys, "1.", a raw tab and deep nesting, and leaves those to the reader.
TEST(UnusualScan, ReadsWhatTheJsonReaderReadsOrGivesUp) {
    const struct {
        QString json;
        bool scanned; // the scan takes it
        // The entry count the JSON reader must report, or -1 where the reader's result is not
        // checked.
        int movements;
    } cases[] = {
        {QString::fromUtf8(
             "{\"rc\":0,\"data\":{\"tc\":2,\"allstock\":["
             "{\"tm\":93000,\"c\":\"600000\",\"m\":1,\"n\":\"浦发银行\",\"t\":8201,\"i\":0.0523},"
             "{\"tm\":93512,\"c\":\"000001\",\"m\":0,\"n\":\"平安(银行)\",\"t\":8194,\"i\":123456}]}}"),
         true, 2},
        {QStringLiteral(
             " { \"x\" : [1, {\"y\": [true, false, null]}], \"data\" : { \"allstock\" : [ { \"c\" : "
             "\"1\", \"extra\": {\"a\":[]}, \"i\": -0.5e-3, \"m\": true } , 5 , \"s\" , [ ] ] } }\r\n"),
         true, 4},
        {QStringLiteral(
             "{\"data\":{\"allstock\":[{\"t\":12345678901234567890,\"i\":1e308,\"tm\":-0,\"n\":null}]}}"),
         true, 1},
        {QStringLiteral("{\"rc\":0}"), true, 0},
        {QStringLiteral("{\"data\":null}"), true, 0},
        {QStringLiteral("{\"data\":{\"allstock\":{}}}"), true, 0},
        {QStringLiteral("{\"data\":{\"allstock\":[]}}"), true, 0},
        // The reader's way with these is its own; the scan leaves them to it.
        {QStringLiteral("{\"data\":{\"allstock\":[{\"n\":\"a\\u4e2d\"}]}}"), false, 1},
        {QStringLiteral("{\"data\":{\"allstock\":[{\"i\":NULL,\"m\":True}]}}"), false, 1},
        {QStringLiteral("{\"data\":{\"allstock\":[{\"C\":\"600000\"}]}}"), false, 1},
        {QStringLiteral("{\"DATA\":{\"allstock\":[{\"c\":\"600000\"}]}}"), false, 1},
        {QStringLiteral("{\"data\":{\"allstock\":[{\"c\":\"1\",\"c\":\"2\"}]}}"), false, 1},
        {QStringLiteral("{\"data\":{},\"data\":{\"allstock\":[{\"c\":\"1\"}]}}"), false, 1},
        {QStringLiteral("{\"data\":{\"allstock\":[{\"i\":1.}]}}"), false, 1},
        {QStringLiteral("{\"data\":{\"allstock\":[{\"n\":\"a\tb\"}]}}"), false, 1},
        {QString::fromUtf8("{\"data\":{\"all\u017ftock\":[{\"c\":\"1\"}]}}"), false, -1},
        {QStringLiteral("{\"x\":%1,\"data\":{\"allstock\":[{\"c\":\"1\"}]}}").arg(Nested(100)), false, 1},
        // Not JSON objects at all.
        {QStringLiteral("{\"data\":{\"allstock\":[{\"c\":\"1\"},]}}"), false, -1},
        {QStringLiteral("{\"data\":{}} x"), false, -1},
        {QStringLiteral("[1]"), false, -1},
        {QString(), false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.left(80).toStdString());
        std::vector<TMovementFields> scanned, read;
        // Both readers run on every case, and the scan's answer must equal c.scanned exactly.
        const bool scan = ScanUnusualReply(c.json, scanned);
        const bool reader = ReadUnusualDocument(c.json, read);
        EXPECT_EQ(scan, c.scanned);
        if (c.movements >= 0) {
            ASSERT_TRUE(reader);
            EXPECT_EQ(int(read.size()), c.movements);
        }
        // When the scan declines, only the reader's count was checked.
        if (!scan)
            continue;
        // Whenever the scan takes a reply, the reader must take it too and give the same entries
        // in the same order, field by field.
        ASSERT_TRUE(reader);
        ASSERT_EQ(scanned.size(), read.size());
        for (size_t k = 0; k < read.size(); ++k) {
            ExpectSame(scanned[k].c, read[k].c, "c");
            ExpectSame(scanned[k].t, read[k].t, "t");
            ExpectSame(scanned[k].i, read[k].i, "i");
            ExpectSame(scanned[k].m, read[k].m, "m");
            ExpectSame(scanned[k].n, read[k].n, "n");
            ExpectSame(scanned[k].tm, read[k].tm, "tm");
        }
    }
}

} // namespace
