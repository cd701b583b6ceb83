// The quote replies' GBK decoding must give exactly what Qt's decoder gives,
// for real replies and for every kind of broken byte sequence.
#include "core/util/GbkText.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <random>

namespace {

// A fresh decoder for each call, so no half-read sequence from one case carries into the next.
QString QtGbk(const QByteArray& bytes) {
    QStringDecoder gbk("GBK");
    return gbk.decode(bytes);
}

// Broken cases are compared whole as well, so the decoder must match exactly where replacement
// characters appear and where decoding resumes after a bad lead byte.
TEST(GbkToText, GivesWhatQtsDecoderGives) {
    // Builds valid GBK bytes from known text, so both decoders see the same input.
    QStringEncoder encode("GBK");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"ascii", QByteArray("v_sh600000=\"1~~600000~10.00\";\n")},
        {"names", encode.encode(QStringLiteral("浦发银行万  科Ａ*ST美丽€"))},
        {"the benchmark reply", ReadFixture(QStringLiteral("quote-reply-50.gbk"))},
        {"a real reply", ReadFixture(QStringLiteral("quote-reply-real-sz.gbk"))},
        {"a lead byte cut off at the end", QByteArray("abc\xC6")},
        {"a lead byte before ASCII", QByteArray("\xC6"
                                                "abc")},
        {"a lead byte before a newline", QByteArray("\xC6\nabc")},
        {"0x80 and 0xFF", QByteArray("a\x80"
                                     "b\xFF"
                                     "c")},
        {"a four-byte sequence", QByteArray("x\x81\x30\x81\x30y")},
        {"a pair of the user-defined area", QByteArray("\xAA\xA1\xF8\xFE")},
        {"NUL bytes", QByteArray("a\0b\xC6\xD6", 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GbkToText(c.bytes), QtGbk(c.bytes)) << c.name;
}

// All 128 × 256 pairs that begin with a byte of 0x80 or higher are checked first, then 2000 random
// strings of 0 to 39 bytes.
TEST(GbkToText, EveryTwoByteSequenceAndRandomBytes) {
    QByteArray pair(2, '\0');
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            pair[0] = char(lead);
            pair[1] = char(trail);
            // ASSERT stops at the first mismatch, so one fault does not flood the output with
            // thousands of failures.
            ASSERT_EQ(GbkToText(pair), QtGbk(pair)) << lead << " " << trail;
        }
    }
    // A fixed seed keeps any failure repeatable. About a third of the bytes are printable ASCII
    // and the rest have the high bit set, so valid and broken multibyte sequences mix.
    std::mt19937 random(20261215);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random() % 40), '\0');
        for (char& b : bytes)
            b = char(random() % 3 == 0 ? 0x20 + random() % 0x60 : 0x80 + random() % 0x80);
        ASSERT_EQ(GbkToText(bytes), QtGbk(bytes)) << bytes.toHex().toStdString();
    }
}

} // namespace
