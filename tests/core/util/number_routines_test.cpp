/*
 * Pins down the number helpers: parsing text with a fallback default, half-even rounding judged on
 * the decimal form, shortest round-trip decimals, amounts in 万 and 亿 and back, grouped prices,
 * decimal counts and Unix-time conversion. Each case table is walked in a loop that streams the
 * input into the failure message, so a failing row names itself. Two tests change process-wide
 * state (locales, TZ) and put it back before returning.
 */
#include "QStringPrinter.h"
#include "core/util/NumberRoutines.h"

#include <QLocale>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberRoutines, StrToFloatDefReadsWhatFeedsAndUsersWrite) {
    const double def = -99;
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},
        {"-3", -3},
        {" 7 ", 7},
        {"1e3", 1000},
        {"+5", 5},
        {".5", 0.5},
        {"0", 0},
        {"-0.25", -0.25},
        {"\t3.75\r\n", 3.75},
        // unreadable -> default
        {"-", def},
        {"", def},
        {"abc", def},
        {"12.5.3", def},
        {"1,234", def},
        {"12.5%", def},
        {"inf", def},
        {"nan", def},
        {"1e999", def},
        {"--1", def},
        {"+-1", def},
        {"0x10", def},
        {"1e", def},
        {"e5", def},
        {"１２", def},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToFloatDef(QString::fromUtf8(c.text), def), c.value) << c.text;
}

TEST(NumberRoutines, StrToFloatDefIgnoresTheUserLocale) {
    const QLocale saved;
    // Both Qt's default locale and the C library locale switch to a decimal comma, yet the parser
    // must still take only the point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the C locale then stays
    EXPECT_EQ(StrToFloatDef("12.5"), 12.5);
    EXPECT_EQ(StrToFloatDef("12,5", -1), -1);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
}

TEST(NumberRoutines, IntegersAcceptWholeNumbersOnly) {
    struct Case {
        const char* text;
        qint64 value;
    } cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"12.5", -1},
        {"", -1},
        {"-", -1},
        {"1e3", -1},
        {"9223372036854775808", -1},
        {"12a", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt64Def(c.text, -1), c.value) << c.text;
    // -2147483648 reads as the int minimum, while 2147483648, one past the maximum, falls back to
    // the given 5 rather than wrapping.
    EXPECT_EQ(StrToIntDef("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(StrToIntDef("2147483648", 5), 5);
    EXPECT_EQ(StrToIntDef("42"), 42);
}

// Ties are judged on the shortest decimal text, not the binary value: 2.675 is stored just under
// 2.675 yet ties and goes to the even 2.68, and 1.005 goes to 1.00. A negative count rounds to
// tens or hundreds: 1250 at -2 ties and takes the even 1200.
TEST(NumberRoutines, RoundHalfEvenJudgesTiesOnTheDecimalForm) {
    struct Case {
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {0.125, 2, 0.12},  {0.375, 2, 0.38},     {2.675, 2, 2.68},     {1.005, 2, 1.0},
        {2.665, 2, 2.66},  {-0.125, 2, -0.12},   {-2.675, 2, -2.68},   {-0.375, 2, -0.38},
        {0.5, 0, 0},       {1.5, 0, 2},          {2.5, 0, 2},          {-2.5, 0, -2},
        {0.15, 1, 0.2},    {0.25, 1, 0.2},       {1.2351, 2, 1.24},    {1.234, 2, 1.23},
        {9.995, 2, 10.0},  {0.0015, 3, 0.002},   {0.0005, 3, 0},       {0.00049, 3, 0},
        {123, 2, 123},     {1250, -2, 1200},     {1350, -2, 1400},     {5, -1, 0},
        {1e20, 2, 1e20},   {20.01261, 2, 20.01}, {0.09939, 4, 0.0994}, {6.6000000000000005, 2, 6.6},
        {0.0066, 2, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;
}

// A negative value that rounds to zero, and -0 itself, come back as +0; NaN stays NaN.
TEST(NumberRoutines, RoundingToZeroIsNeverNegativeZero) {
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.004, 2)));
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.0, 2)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
}

// Every text must read back through StrToFloatDef to the same double; 0.1 + 0.2 keeps seventeen
// digits because fewer would read back as 0.3.
TEST(NumberRoutines, ShortestDecimalRoundTripsWithoutExponent) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {20.01, "20.01"},
        {9.94, "9.94"},
        {1987.39, "1987.39"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {123456789012, "123456789012"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestDecimal(c.x), c.text);
        EXPECT_EQ(StrToFloatDef(ShortestDecimal(c.x)), c.x);
    }
    // Far outside any price, the exponent form still reads back.
    EXPECT_EQ(StrToFloatDef(ShortestDecimal(1.5e300)), 1.5e300);
}

// Strictly above 10000 the amount is shown in 万 with one decimal, strictly above 100000000 in 亿
// with two; at the bounds and for negatives it stays plain. 12500 is 1.25万, a tie giving even 1.2;
// 99999 becomes 10.0万 without moving up a unit.
TEST(NumberRoutines, FormatAmountUsesWanAndYi) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {123456789, "1.23亿"}, {12345, "1.2万"},     {10000, "10000"},     {100000000, "10000.0万"},
        {250000000, "2.50亿"}, {1250000, "125.0万"}, {12500, "1.2万"},     {13500, "1.4万"},
        {99999, "10.0万"},     {0.5, "0.5"},         {-500000, "-500000"}, {100000001, "1.00亿"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAmount(c.x), QString::fromUtf8(c.text)) << c.x;
}

TEST(NumberRoutines, FormatAmountDigitsPrintsTheShortestForm) {
    EXPECT_EQ(FormatAmountDigits(2, 123456789), QString::fromUtf8("1.23亿"));
    EXPECT_EQ(FormatAmountDigits(2, 150000000), QString::fromUtf8("1.5亿"));
    EXPECT_EQ(FormatAmountDigits(0, 12345), QString::fromUtf8("1万"));
    EXPECT_EQ(FormatAmountDigits(1, 1234.56), "1234.6");
}

// Unreadable text, a lone unit or two units give 0; the round trip is lossy, since 123456789
// prints as 1.23亿 and reads back as 123000000.
TEST(NumberRoutines, ParseAmountUndoesTheUnits) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.23亿", 123000000},
        {"0.29万", 2900},
        {"-1.5万", -15000},
        {"12", 12},
        {"1e2万", 1e6},
        {"abc", 0},
        {"亿", 0},
        {"", 0},
        {"1.2万亿", 0},
        {" 3.5亿 ", 350000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAmount(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(ParseAmount(FormatAmount(123456789)), 123000000);
}

// Ties go to even, so 1234.5 is 1,234 and 1235.5 is 1,236; -0.001 loses its sign, and a negative
// count prints no decimals.
TEST(NumberRoutines, FormatPriceGroupsThousands) {
    struct Case {
        int decimals;
        double x;
        const char* text;
    } cases[] = {
        {2, 1234567.891, "1,234,567.89"},
        {2, -1234.5, "-1,234.50"},
        {2, 1987.39, "1,987.39"},
        {2, 100, "100.00"},
        {0, 1234.5, "1,234"},
        {0, 1235.5, "1,236"},
        {2, 2.675, "2.68"},
        {2, 0, "0.00"},
        {2, -0.001, "0.00"},
        {3, 999.9996, "1,000.000"},
        {2, -123456, "-123,456.00"},
        {4, 0.1, "0.1000"},
        {-1, 12.5, "12"},
        {20, 0.1, "0.10000000000000000000"},
        {2, 1e25, "10,000,000,000,000,000,905,969,664.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPrice(c.decimals, c.x), c.text) << c.x;
}

// Text counts digits after the first point and gives 2 when there is none; a double counts its
// shortest decimal digits with the same 2 for whole values.
TEST(NumberRoutines, DecimalCount) {
    EXPECT_EQ(DecimalCount(QString("12.345")), 3);
    EXPECT_EQ(DecimalCount(QString("12")), 2);
    EXPECT_EQ(DecimalCount(QString("1.")), 0);
    EXPECT_EQ(DecimalCount(QString("1.2.3")), 3);
    EXPECT_EQ(DecimalCount(12.345), 3);
    EXPECT_EQ(DecimalCount(12.0), 2);
    EXPECT_EQ(DecimalCount(0.5), 1);
}

// 1700000000 is 22:13:20 UTC; Shanghai is eight hours ahead, hence 06:13:20 the next day. tzset
// makes the C library reread TZ after each change.
TEST(NumberRoutines, UnixTimeBecomesLocalTime) {
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    const QDateTime t = UnixToLocalDateTime(1700000000);
    EXPECT_EQ(t.toUTC(), QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC));
    EXPECT_EQ(t.toString("yyyy-MM-dd HH:mm:ss"), "2023-11-15 06:13:20");
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    tzset();
}
