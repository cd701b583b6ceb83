/*
 * Checks the helpers that turn callback-wrapped quote replies into QJsonDocuments and then into
 * quote text. UnwrapCallback cuts the JSON out of the call. NormalizeJsonText lowers the literals
 * and escape letters that upper-cased replies carry. ParseJsonReply and ParseUpperCasedJsonReply
 * parse with those repairs already applied. Several tests compare a fast path with a slower
 * reference built from NormalizeJsonText, AsciiUpper or ShortestDecimal, so the two must agree on
 * every input. The rest covers JsonMember's case-insensitive lookup and how JsonText,
 * JsonTextToInt, JsonTextIsNumber and FewDecimalsText render values.
 */
#include "core/quote/JsonReader.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"

#include <QJsonArray>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The JSON runs from the first '(' to the last ')', so the ')' inside a string in the second case
// is kept. When no '(' comes before a ')', as in ")(", the result is empty.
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

// Only literals outside strings and the letter after a backslash are lowered. Quoted words and
// number exponents stay as they are.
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

// A literal is lowered only as a whole word, in any mix of case. A letter, an underscore or a
// non-ASCII letter touching it makes it part of a longer word, which stays untouched.
TEST(JsonReaderTest, NormalizeTellsLiteralsFromOtherWords) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"[Null,tRuE,FaLsE]", "[null,true,false]"},
        {"[nullx,null_1,Truely,xnull]", "[nullx,null_1,Truely,xnull]"},
        {"[\xc3\xa9TRUE,TRUE\xc3\xa9]", "[\xc3\xa9TRUE,TRUE\xc3\xa9]"}, // a non-ASCII letter joins the word
        {"{\"K\":NULL}{\"\\N\":TRUE}", "{\"K\":null}{\"\\n\":true}"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeJsonText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// ParseJsonReply mends the UTF-8 bytes it parses; it must read every text as
// the normalised text would be read.
TEST(JsonReaderTest, ReadingIsReadingTheNormalizedText) {
    // Each text is read both ways and must give the same null state and the same serialised JSON.
    // The cases aim at places where working on UTF-8 bytes could differ from working on
    // characters.
    const char* texts[] = {
        "{\"A\":TRUE,\"B\":[False,NULL],\"C\":\"\\U4E2D\\N\"}",
        "[fal\xc5\xbf"
        "e,1]",                   // the long s folds to "s": a literal to Qt, though longer in UTF-8
        "[TR\xc3\x9c,true]",      // a non-ASCII letter that is no literal
        "[\xf0\x9d\x90\x80TRUE]", // beyond the first plane: two surrogates, no letters, end a word
        "{\"\xe4\xb8\xad\":\"\\\"TRUE\\\\\"}",
        "[\xef\xbc\x8cnull]",
        "[1E5,null_1,Nullx]",
        "",
    };
    for (const char* text : texts) {
        const QString t = QString::fromUtf8(text);
        const QJsonDocument once = ParseJsonReply(t);
        const QJsonDocument normalized = QJsonDocument::fromJson(NormalizeJsonText(t).toUtf8());
        // Checked separately because two failed parses both serialise to empty output, which would
        // hide a difference in parse success.
        EXPECT_EQ(once.isNull(), normalized.isNull()) << text;
        EXPECT_EQ(once.toJson(), normalized.toJson()) << text;
    }
}

// ParseUpperCasedJsonReply must behave as if the reply had been ASCII upper-cased and then read by
// ParseJsonReply. This must hold for good, cut-off and empty texts.
TEST(JsonReaderTest, UpperCasedReadingIsUpperCasingFirst) {
    const char* texts[] = {
        "{\"data\":{\"diff\":[{\"f14\":\"\\u4e2d abc\",\"f2\":1.5e2,\"f3\":true,\"f4\":null}]}}",
        "{\"a\":\"x\\ny\",\"b\":[false,\"null\"]}",
        "{\"cut\":[1,2",
        "",
    };
    for (const char* text : texts) {
        const QString t = QString::fromUtf8(text);
        const QJsonDocument once = ParseUpperCasedJsonReply(t);
        const QJsonDocument twice = ParseJsonReply(AsciiUpper(t));
        EXPECT_EQ(once.isNull(), twice.isNull()) << text;
        EXPECT_EQ(once.toJson(), twice.toJson()) << text;
    }
}

// The shortcut must give ShortestDecimal's text whenever it answers, and
// answer for every number of two decimals or fewer.
TEST(JsonReaderTest, FewDecimalsTextIsTheShortestDecimal) {
    // Edge values include signed zero, sums that do not land on a short decimal, the 1e13 limit,
    // and huge and tiny numbers. Random values then add 20000 prices in hundredths and 20000
    // numbers scaled by powers of two from 2^-20 to 2^39.
    const double edges[] = {0.0,   -0.0,   1.0,     -1.0,      0.1,       0.2 + 0.1,        0.05, -0.05,
                            2.675, 1.005,  1e-7,    123456.78, 1e12,      9999999999999.99, 1e13, 1e21,
                            1e300, 5e-324, 0.1 * 3, 1.0 / 3.0, 100.0 / 7, 4.35 * 100};
    std::mt19937 random(20261214);
    std::vector<double> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 20000; ++i) {
        const long long hundredths = std::uniform_int_distribution<long long>(-99999999, 99999999)(random);
        // Round-tripping through two-decimal text gives the double nearest each price, as a parsed
        // quote would give.
        values.push_back(QByteArray::number(hundredths / 100.0, 'f', 2).toDouble());
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), i % 60 - 20));
    }
    for (double x : values) {
        QString text;
        const QString shortest = ShortestDecimal(x);
        const qsizetype dot = shortest.indexOf(QLatin1Char('.'));
        // The shortcut should answer exactly when the shortest text has no exponent and at most
        // two decimals, and the magnitude is below 1e13. For example, 0.2 + 0.1 prints as
        // 0.30000000000000004, so the shortcut must decline it.
        const bool fewDecimals = std::fabs(x) < 1e13 && !shortest.contains(QLatin1Char('e')) &&
                                 (dot < 0 || shortest.size() - dot - 1 <= 2);
        EXPECT_EQ(FewDecimalsText(x, text), fewDecimals) << shortest.toStdString();
        if (fewDecimals) {
            EXPECT_EQ(text, shortest);
        }
    }
    // With a decimals count, the text is padded to at least that many decimals before the suffix.
    // So 12 with 1 gives "12.0%", -3.25 with 0 keeps both its decimals, and -0.0 shows no sign.
    const struct {
        double x;
        int decimals;
        const char* text;
    } padded[] = {
        {1.5, 2, "1.50%"}, {-0.0, 2, "0.00%"}, {12, 1, "12.0%"}, {0.07, 2, "0.07%"}, {-3.25, 0, "-3.25%"}};
    for (const auto& p : padded) {
        QString text;
        ASSERT_TRUE(FewDecimalsText(p.x, text, p.decimals, u"%")) << p.text;
        EXPECT_EQ(text, QLatin1String(p.text));
    }
}

TEST(JsonReaderTest, NumberTestsAgreeWithTheQuoteText) {
    const QJsonValue values[] = {QJsonValue(1),
                                 QJsonValue(0),
                                 QJsonValue(-0.0),
                                 QJsonValue(1.5),
                                 QJsonValue(8201),
                                 QJsonValue(3e9),
                                 QJsonValue(-7),
                                 QJsonValue(1e21),
                                 QJsonValue(QStringLiteral("1")),
                                 QJsonValue(QStringLiteral(" 12")),
                                 QJsonValue(QStringLiteral("1.0")),
                                 QJsonValue(true),
                                 QJsonValue(),
                                 QJsonValue(QJsonValue::Undefined)};
    for (const QJsonValue& v : values) {
        // The expected answers come from the shown text itself. The shortcuts therefore cannot
        // disagree with it for strings, bools, undefined values or numbers outside int range such
        // as 3e9.
        const QString text = JsonText(v);
        EXPECT_EQ(JsonTextToInt(v), text.toInt()) << text.toStdString();
        for (int n : {0, 1, -7, 8201})
            EXPECT_EQ(JsonTextIsNumber(v, n), text == QString::number(n)) << text.toStdString() << " " << n;
    }
}

TEST(JsonReaderTest, ParsesUpperCasedReplies) {
    QJsonParseError error;
    // Upper-cased member names, literals and \U escapes must all parse without error.
    const QJsonDocument doc = ParseJsonReply(
        u"{\"DATA\":{\"DIFF\":[{\"F14\":\"\\U4E2D\\U6587\",\"F1\":TRUE,\"F2\":NULL,\"F3\":1E2}]}}", &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // JsonMember falls back to a case-insensitive match, so "data" finds "DATA".
    const QJsonValue diff = JsonMember(JsonMember(doc.object(), u"data"), u"diff");
    ASSERT_TRUE(diff.isArray());
    const QJsonObject first = diff.toArray().first().toObject();
    EXPECT_EQ(JsonText(JsonMember(first, u"f14")), QStringLiteral("中文"));
    EXPECT_EQ(JsonText(JsonMember(first, u"f1")), QStringLiteral("true"));
    // A JSON null reads as empty text, and 1E2 reads as 100.
    EXPECT_EQ(JsonText(JsonMember(first, u"f2")), QString());
    EXPECT_EQ(JsonText(JsonMember(first, u"f3")), QStringLiteral("100"));
    EXPECT_TRUE(JsonMember(first, u"f99").isUndefined());
    // Asking a non-object for a member gives undefined rather than failing.
    EXPECT_TRUE(JsonMember(QJsonValue(3), u"f1").isUndefined());
    EXPECT_TRUE(ParseJsonReply(u"{broken").isNull());
}

// An exact name is preferred. Only when no exact name exists is another case taken, as "dIFF"
// finding "Diff".
TEST(JsonReaderTest, ExactMemberNameWinsOverOtherCase) {
    const QJsonObject o{{"data", 1}, {"DATA", 2}, {"Diff", 3}};
    EXPECT_EQ(JsonMember(o, u"data").toInt(), 1);
    EXPECT_EQ(JsonMember(o, u"DATA").toInt(), 2);
    EXPECT_EQ(JsonMember(o, u"dIFF").toInt(), 3);
}

// Numbers print without exponent or trailing zeros, so 123456789012.0 shows as an integer. A
// string such as "-" passes through as it is.
TEST(JsonReaderTest, NumbersAsQuoteText) {
    EXPECT_EQ(JsonText(QJsonValue(17123.45)), QStringLiteral("17123.45"));
    EXPECT_EQ(JsonText(QJsonValue(123456789012.0)), QStringLiteral("123456789012"));
    EXPECT_EQ(JsonText(QJsonValue(-0.52)), QStringLiteral("-0.52"));
    EXPECT_EQ(JsonText(QJsonValue(QStringLiteral("-"))), QStringLiteral("-"));
}

} // namespace
