/*
 * Reads and writes colour texts. Palette names (case-insensitive, trimmed), "$" hex in BBGGRR byte
 * order, "0x" hex and plain decimal all read to an opaque ARGB value. Writing prefers a palette
 * name and otherwise gives "$00" plus six upper-case hex digits. A refused text must leave the
 * output untouched, and every written text must read back to the same colour.
 */
#include "QStringPrinter.h"
#include "core/util/Color.h"

#include <gtest/gtest.h>

TEST(Color, NamedAndHexTextsRead) {
    // Expected values are ARGB with full alpha. The text's low byte is red, so "$005F5FFF" reads
    // red FF, green 5F, blue 5F; "$FF" with fewer digits is pure red.
    struct Case {
        const char* text;
        Argb argb;
    } cases[] = {
        {"clBlack", 0xff000000},   {"clMaroon", 0xff800000},
        {"clGreen", 0xff008000},   {"clOlive", 0xff808000},
        {"clNavy", 0xff000080},    {"clPurple", 0xff800080},
        {"clTeal", 0xff008080},    {"clGray", 0xff808080},
        {"clSilver", 0xffc0c0c0},  {"clRed", 0xffff0000},
        {"clLime", 0xff00ff00},    {"clYellow", 0xffffff00},
        {"clBlue", 0xff0000ff},    {"clFuchsia", 0xffff00ff},
        {"clAqua", 0xff00ffff},    {"clWhite", 0xffffffff},
        {"CLBLUE", 0xff0000ff},    {" clred ", 0xffff0000},
        {"$005F5FFF", 0xffff5f5f}, // 00BBGGRR: a light red
        {"$00007F00", 0xff007f00}, {"$00fab4b4", 0xffb4b4fa},
        {"$FF", 0xffff0000}, // fewer digits, as a hand-edited file may hold them
        {"$FF0000", 0xff0000ff},   {"0xFF", 0xffff0000},
        {"6250495", 0xffff5f5f},
    };
    // Decimal text reads as the same BBGGRR number: 6250495 is 0x5F5FFF, the same colour as
    // "$005F5FFF".
    for (const Case& c : cases) {
        Argb out = 0;
        ASSERT_TRUE(ColorFromText(c.text, out)) << c.text;
        EXPECT_EQ(out, c.argb) << c.text;
    }
}

TEST(Color, UnreadableTextsAreRefused) {
    // "$1FF000000" has nine digits, "$FF00000F" a non-zero top byte, and "-16777201" is negative.
    // All are refused, like unknown names and inner spaces.
    const char* bad[] = {"", "clPink", "$", "$GG", "$1FF000000", "$FF00000F", "-16777201", "blue", "$00 0FF"};
    for (const char* text : bad) {
        // The sentinel shows that a refused text writes nothing to out.
        Argb out = 0x12345678;
        EXPECT_FALSE(ColorFromText(text, out)) << text;
        EXPECT_EQ(out, 0x12345678u) << text;
    }
}

TEST(Color, WritesNamesForThePaletteAndHexOtherwise) {
    EXPECT_EQ(ColorToText(ArgbFromRgb(0, 0, 255)), "clBlue");
    // A colour outside the palette is written as $00BBGGRR: 0xffff5f5f gives "$005F5FFF".
    EXPECT_EQ(ColorToText(0xffff5f5f), "$005F5FFF");
    EXPECT_EQ(ColorToText(0xff323232), "$00323232");
    EXPECT_EQ(ColorToText(0xffb4b4fa), "$00FAB4B4");
}

TEST(Color, RoundTripsThroughText) {
    const Argb colors[] = {0xff000000, 0xff800000, 0xffffffff, 0xff0000ff, 0xffff5f5f,
                           0xff007f00, 0xff646464, 0xff123456, 0xffabcdef};
    for (Argb c : colors) {
        Argb back = 0;
        ASSERT_TRUE(ColorFromText(ColorToText(c), back)) << std::hex << c;
        EXPECT_EQ(back, c) << std::hex << c;
    }
}
