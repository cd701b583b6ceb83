/*
 * Pins down the text helpers: trimming, token reading that eats its source string,
 * case-insensitive cutting between markers, tag extraction and hex-to-Unicode decoding.
 * ReadAllTokens drives NextToken or NextTokenStr until an empty token comes back, the same stop
 * rule callers use.
 */
#include "QStringPrinter.h"
#include "core/util/TextRoutines.h"

#include <gtest/gtest.h>

namespace {

QStringList ReadAllTokens(QString s, const QString& sep) {
    QStringList tokens;
    QString token;
    // The 100-round bound only keeps a call that never shortens the source from looping forever;
    // an empty token, even one from inside the text, ends the list.
    for (int guard = 0; guard < 100; ++guard) {
        if (sep.size() == 1)
            NextToken(s, sep[0], token);
        else
            NextTokenStr(s, sep, token);
        if (token.isEmpty())
            break;
        tokens << token;
    }
    return tokens;
}

} // namespace

TEST(TextRoutines, TrimRemovesSpacesAndControlCharacters) {
    EXPECT_EQ(TrimText(" \t\r\nabc d\x01 "), "abc d");
    EXPECT_EQ(TrimText("\u3000x\u3000"), "\u3000x\u3000"); // ideographic space is text
    EXPECT_EQ(TrimText("   "), "");
}

TEST(TextRoutines, NextTokenReadsSeparatedLists) {
    struct Case {
        const char* text;
        const char* sep;
        QStringList tokens;
    } cases[] = {
        {"sh600000,sz000001,", ",", {"sh600000", "sz000001"}},
        {",a", ",", {"a"}},
        {"a,,b", ",", {"a", "b"}},    // a doubled separator is skipped once
        {"a,,,b", ",", {"a"}},        // a tripled one yields an empty token, ending the loop
        {" a , b ", ",", {"a", "b"}}, // tokens are trimmed
        {"", ",", {}},
        {"x;;y;;;;z", ";;", {"x", "y", "z"}},
        {";;x", ";;", {"x"}}, // the whole leading separator is dropped
        {"one", ";;", {"one"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAllTokens(QString::fromUtf8(c.text), QString::fromUtf8(c.sep)), c.tokens) << c.text;
}

// Each call removes the token and its separator from the source; once nothing is left both token
// and source are empty, which is how a loop knows to stop.
TEST(TextRoutines, NextTokenLeavesTheRestForTheNextCall) {
    QString s = "sh600000,sz000001,";
    QString token;
    NextToken(s, u',', token);
    EXPECT_EQ(token, "sh600000");
    EXPECT_EQ(s, "sz000001,");
    NextToken(s, u',', token);
    NextToken(s, u',', token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(s, "");
}

// 5000 tokens check that reading from the front keeps every item, in order, over a long input.
TEST(TextRoutines, NextTokenOverALongListKeepsEveryToken) {
    QString s;
    for (int i = 0; i < 5000; ++i)
        s += QString("v%1,").arg(i);
    QString token;
    int n = 0;
    for (NextToken(s, u',', token); !token.isEmpty(); NextToken(s, u',', token)) {
        ASSERT_EQ(token, QString("v%1").arg(n));
        ++n;
    }
    EXPECT_EQ(n, 5000);
}

// Results come back in upper case, the left marker is matched whatever its case, and the first
// right marker after it ends the cut, so (a)(b) yields A.
TEST(TextRoutines, GetBetweenCutsOnUpperCasedText) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* result;
    } cases[] = {
        {"(abc|def)", "(", "|", "ABC"},
        {"var hq_str_sh600000=\"x,y\";", "hq_str_", "=", "SH600000"},
        {"Name:abc;", "NAME:", ";", "ABC"}, // left marker found whatever its case
        {"key=Value;", "key=", "END", ""},  // right marker missing
        {"abcdef|x", "ZZZ", "|", "CDEF"},   // missing left drops length-1 characters
        {"abc|x", "Z", "|", "ABC"},         // ... nothing for a one-character marker
        {"ab", "ZZZZ", "|", ""},
        {"é(ü|", "(", "|", "ü"}, // only ASCII letters change case
        {"(a)(b)", "(", ")", "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            GetBetween(QString::fromUtf8(c.text), QString::fromUtf8(c.left), QString::fromUtf8(c.right)),
            QString::fromUtf8(c.result))
            << c.text;
}

// GetBetweenLast runs to the last right marker, keeping nested parentheses whole, while GetBetween
// stops at the first.
TEST(TextRoutines, GetBetweenLastEndsAtTheLastRightMarker) {
    EXPECT_EQ(GetBetweenLast("cb({\"a\":(1)});", "(", ")"), "{\"A\":(1)}");
    EXPECT_EQ(GetBetween("cb({\"a\":(1)});", "(", ")"), "{\"A\":(1");
    EXPECT_EQ(GetBetweenLast("cb(x", "(", ")"), "");
}

// The markers and everything between them are cut from the text with case kept; with no complete
// pair left, the text stays as it is and the part is empty.
TEST(TextRoutines, CutBetweenWalksThroughBracketedItems) {
    QString text = "[a],[b]";
    QString part;
    CutBetween(text, "[", "]", part);
    EXPECT_EQ(part, "a");
    EXPECT_EQ(text, ",[b]");
    CutBetween(text, "[", "]", part);
    EXPECT_EQ(part, "b");
    CutBetween(text, "[", "]", part);
    EXPECT_EQ(part, "");
    EXPECT_EQ(text, ",");
}

TEST(TextRoutines, CutBetweenKeepsCaseAndIgnoresItInMarkers) {
    QString text = "x<TD>Mixed Case</td>y";
    QString part;
    CutBetween(text, "<td>", "</TD>", part);
    EXPECT_EQ(part, "Mixed Case");
    EXPECT_EQ(text, "xy");

    QString unclosed = "a[b";
    CutBetween(unclosed, "[", "]", part);
    EXPECT_EQ(part, "");
    EXPECT_EQ(unclosed, "a[b");
}

// The tag name matches without regard to case in both the opening and closing tag, and the whole
// element leaves the text.
TEST(TextRoutines, GetTagValueRemovesTheElement) {
    QString text = "<r><Name>Abc</NAME><code>1</code></r>";
    QString value;
    GetTagValue("name", text, value);
    EXPECT_EQ(value, "Abc");
    EXPECT_EQ(text, "<r><code>1</code></r>");

    GetTagValue("missing", text, value);
    EXPECT_EQ(value, "");
    QString empty = "<a></a>rest";
    GetTagValue("a", empty, value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(empty, "<a></a>rest"); // an empty value leaves the text as it was
}

TEST(TextRoutines, SmallHelpers) {
    const QStringList list{"alpha", "beta", "Gamma"};
    EXPECT_EQ(IndexOfContaining(list, "et"), 1);
    EXPECT_EQ(IndexOfContaining(list, "gam"), -1); // case-sensitive
    EXPECT_EQ(RepeatStr("ab", 3), "ababab");
    EXPECT_EQ(RepeatStr("ab", 0), "");
    EXPECT_EQ(RepeatStr("ab", -2), "");
    EXPECT_EQ(AsciiUpper("abc中é"), QString::fromUtf8("ABC中é"));
}

// Hex is read four digits at a time from the end, so extra leading characters drop off; each group
// becomes one UTF-16 unit, which is why two groups forming a surrogate pair give one character.
TEST(TextRoutines, HexUnicodeToTextReadsGroupsFromTheEnd) {
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"4E2D6587", "中文"},
        {"4e2d6587", "中文"},
        {"x4E2D6587", "中文"},    // leftover at the front ignored
        {"4E2DZZZZ6587", "中文"}, // a group that is not hex is skipped
        {"0041", "A"},
        {"", ""},
        {"D83DDE00", "\U0001F600"}, // surrogate pairs keep their order
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexUnicodeToText(c.hex), QString::fromUtf8(c.text)) << c.hex;
}
