/*
 * Converts stock ids with a market prefix ("sh600000"), dotted suffix codes ("600000.SS") and
 * seven-digit codes whose last digit names the market (1 for sh, 2 for sz). It also classifies ids
 * by market and checks their shape. The conversions work by position: a code's digits stay as they
 * are while the prefix, suffix or trailing digit is swapped, and an unknown market gives an empty
 * text or leaves the part as it stands.
 */
#include "QStringPrinter.h"
#include "core/util/MarketCodes.h"

#include <gtest/gtest.h>

TEST(MarketCodes, ConversionsTakeTheirPartsByPosition) {
    struct Case {
        // Each case holds a pointer to one of the converters, so one table covers them all.
        QString (*convert)(const QString&);
        const char* input;
        const char* output;
    } cases[] = {
        {SuffixCodeToStockID, "600000.SS", "sh600000"},
        {SuffixCodeToStockID, "000001.SZ", "sz000001"},
        {SuffixCodeToStockID, "000001.sz", "sz000001"},
        {SuffixCodeToStockID, "600000.XX", "XX600000"}, // any other pair is kept as it is
        {SuffixCodeToStockID, "600000", "600000"},
        {DigitCodeToStockID, "6000001", "sh600000"},
        {DigitCodeToStockID, "0000012", "sz000001"},
        {DigitCodeToStockID, "0000019", "000001"},
        {StockIDToDigitCode, "sh600000", "6000001"},
        {StockIDToDigitCode, "SZ000001", "0000012"},
        {StockIDToDigitCode, "hk00700", "00700"},
        {MarketToDigit, "sh", "1"},
        {MarketToDigit, "SZ", "2"},
        {MarketToDigit, "HK", ""},
        {DigitToMarket, "1", "sh"},
        {DigitToMarket, "2", "sz"},
        {DigitToMarket, "3", ""},
        {MarketToSuffix, "sh", "SS"},
        {MarketToSuffix, "Sz", "SZ"},
        {MarketToSuffix, "hk", ""},
        {MarketNoToPrefix, "0", "sz"},
        {MarketNoToPrefix, "1", "sh"},
        {MarketNoToPrefix, "2", ""},
    };
    // Edge cases: "600000.XX" keeps the unknown suffix as its prefix, a trailing digit 9 is
    // dropped with no prefix added, an hk id loses its prefix, and MarketNoToPrefix maps 0 to sz
    // and 1 to sh.
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(c.input), c.output) << c.input;
}

TEST(MarketCodes, MarketOfFollowsTheRoutingOrder) {
    struct Case {
        const char* id;
        StockMarket market;
    } cases[] = {
        {"IF2012", StockMarket::Futures},     {"ic2103", StockMarket::Futures},
        {"hk00700", StockMarket::HongKong},   {"HK00700", StockMarket::HongKong},
        {"hK00700", StockMarket::HongKong},   {"21_i:100.HSI", StockMarket::OutsideIndex},
        {"sh600000", StockMarket::AShare},    {"SZ000001", StockMarket::AShare},
        {"xx123", StockMarket::OutsideIndex},
    };
    // Futures-like ids and hk ids in any letter case are recognised, and both the "_i:" form and
    // the unknown "xx123" give OutsideIndex.
    for (const Case& c : cases)
        EXPECT_EQ(MarketOf(c.id), c.market) << c.id;
}

TEST(MarketCodes, WellFormedIdentifiersOnly) {
    // Accepted shapes: sh or sz with six ASCII digits, hk with one to five digits, letters with
    // four or five digits, and number "_i:" number "." symbol, where the symbol may hold "_" and
    // "-".
    const char* good[] = {"sh600000",      "SZ000001",     "hk00700",       "hk1",
                          "IF2012",        "IF20121",      "ic2103",        "21_i:100.HSI",
                          "23_i:100.N225", "6_i:1.000001", "3_i:124.HSCCI", "21_i:100.SPX_X-1"};
    // Refused: wrong digit counts, a full-width digit, letters where digits belong, empty parts of
    // the index form, a prefix other than "_i:", a 21-character symbol, symbols holding a space,
    // "/", "..", "&", "?", "#", "%" or "\", and any surrounding space or path prefix.
    const char* bad[] = {
        "",
        "sh60000",
        "sh6000000",
        "sh60000a",
        "sh６00000",
        "hk",
        "hk007000",
        "hkHSI",
        "I",
        "IF2012345",
        "IF20/12",
        "I..",
        "21_i:100.",
        "21_i:.HSI",
        "_i:100.HSI",
        "21_x:100.HSI",
        "21_i:100.HS I",
        "21_i:100.HSI/../x",
        "21_i:100..HSI",
        "21_i:100.a&b",
        "21_i:100.a?b",
        "21_i:100.a#b",
        "21_i:100.a%2F",
        "21_i:100.a\\b",
        "21_i:100.ABCDEFGHIJKLMNOPQRSTU",
        "sh600000 ",
        "../sh600000",
    };
    for (const char* id : good)
        EXPECT_TRUE(IsWellFormedStockID(QString::fromUtf8(id))) << id;
    for (const char* id : bad)
        EXPECT_FALSE(IsWellFormedStockID(QString::fromUtf8(id))) << id;
}
