#include "core/quote/JsonReader.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

TEST(JsonReaderTest, UnwrapTakesFirstOpenToLastClose) {
    const struct {
        const char* text;
        const char* json;
    } cases[] = {
        {"cb({\"a\":1})", "{\"a\":1}"},
        {"jQuery1_2({\"n\":\"A (B) C)\"});", "{\"n\":\"A (B) C)\"}"},
        {"  ({})  ", "{}"},
        {"cb()", ""},
        {"no call", ""},
        {"cb(unclosed", ""},
        {")(", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnwrapCallback(QString::fromUtf8(c.text)), QString::fromUtf8(c.json)) << c.text;
}

TEST(JsonReaderTest, NormalizeLowersLiteralsAndEscapesOnly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"{\"A\":TRUE,\"B\":FALSE,\"C\":NULL}", "{\"A\":true,\"B\":false,\"C\":null}"},
        {"[\"TRUE\",\"NULL\"]", "[\"TRUE\",\"NULL\"]"},
        {"\"\\U4E2D\\N\\T\\/\"", "\"\\u4E2D\\n\\t\\/\""},
        {"\"\\\\U\"", "\"\\\\U\""}, // an escaped backslash followed by U stays
        {"[1E5,-2.5e-3]", "[1E5,-2.5e-3]"},
        {"\"unterminated \\", "\"unterminated \\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeJsonText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(JsonReaderTest, ParsesUpperCasedReplies) {
    QJsonParseError error;
    const QJsonDocument doc = ParseJsonReply(
        u"{\"DATA\":{\"DIFF\":[{\"F14\":\"\\U4E2D\\U6587\",\"F1\":TRUE,\"F2\":NULL,\"F3\":1E2}]}}", &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonValue diff = JsonMember(JsonMember(doc.object(), u"data"), u"diff");
    ASSERT_TRUE(diff.isArray());
    const QJsonObject first = diff.toArray().first().toObject();
    EXPECT_EQ(JsonText(JsonMember(first, u"f14")), QStringLiteral("中文"));
    EXPECT_EQ(JsonText(JsonMember(first, u"f1")), QStringLiteral("true"));
    EXPECT_EQ(JsonText(JsonMember(first, u"f2")), QString());
    EXPECT_EQ(JsonText(JsonMember(first, u"f3")), QStringLiteral("100"));
    EXPECT_TRUE(JsonMember(first, u"f99").isUndefined());
    EXPECT_TRUE(JsonMember(QJsonValue(3), u"f1").isUndefined());
    EXPECT_TRUE(ParseJsonReply(u"{broken").isNull());
}

TEST(JsonReaderTest, ExactMemberNameWinsOverOtherCase) {
    const QJsonObject o{{"data", 1}, {"DATA", 2}, {"Diff", 3}};
    EXPECT_EQ(JsonMember(o, u"data").toInt(), 1);
    EXPECT_EQ(JsonMember(o, u"DATA").toInt(), 2);
    EXPECT_EQ(JsonMember(o, u"dIFF").toInt(), 3);
}

TEST(JsonReaderTest, NumbersAsQuoteText) {
    EXPECT_EQ(JsonText(QJsonValue(17123.45)), QStringLiteral("17123.45"));
    EXPECT_EQ(JsonText(QJsonValue(123456789012.0)), QStringLiteral("123456789012"));
    EXPECT_EQ(JsonText(QJsonValue(-0.52)), QStringLiteral("-0.52"));
    EXPECT_EQ(JsonText(QJsonValue(QStringLiteral("-"))), QStringLiteral("-"));
}

} // namespace
