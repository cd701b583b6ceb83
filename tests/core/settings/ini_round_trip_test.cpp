// Files that the INI fuzzer found changing again on a second write: what one
// run writes must read back and write the same, and the first section must
// be found whatever marks stand before it.
#include "core/settings/IniDocument.h"

#include <gtest/gtest.h>

namespace {
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, qsizetype(N - 1)); // NULs included
}
} // namespace

TEST(IniRoundTrip, CarriageReturnsAtLineEndsGoOnTheFirstReading) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"CR CR LF", Bytes("[A]\r\r\nk=v\r\r\n")},
        {"CRs closing the file", Bytes("[A]\nk=v\r\r\r")},
        {"CRs after a line of neither UTF-8 nor GBK", Bytes("[A]\nk=v\nb=\x84\x00\r\r\r")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TIniDocument doc = TIniDocument::FromBytes(c.bytes);
        const QString* value = doc.Find(QStringLiteral("A"), QStringLiteral("k"));
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, QStringLiteral("v"));
        const QByteArray written = doc.ToBytes();
        EXPECT_EQ(TIniDocument::FromBytes(written).ToBytes(), written) << written.toStdString();
    }
}

TEST(IniRoundTrip, RepeatedByteOrderMarksNeitherHideTheFirstSectionNorComeBack) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool holdsKey; // [A] k=v
    };
    const Case cases[] = {
        {"two UTF-8 marks", Bytes("\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v\n"), true},
        {"two UTF-8 marks before a GBK line", Bytes("\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v\nn=\xCE\xD2\n"), true},
        {"two UTF-16 marks", Bytes("\xFF\xFE\xFF\xFE[\0A\0]\0\n\0k\0=\0v\0\n\0"), true},
        {"the fuzzer's file", Bytes("\xFF\xFE\xFF\xFE[\0A\0]\0\n[\0A\0]\0\n\0\xFE\0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TIniDocument doc = TIniDocument::FromBytes(c.bytes);
        if (c.holdsKey) {
            const QString* value = doc.Find(QStringLiteral("A"), QStringLiteral("k"));
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, QStringLiteral("v"));
        }
        const QByteArray written = doc.ToBytes();
        EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(TIniDocument::FromBytes(written).ToBytes(), written);
    }
}

// A first line that is neither UTF-8 nor GBK is kept as its bytes; when those
// begin as a UTF-16 mark, the written file must not read back as UTF-16.
TEST(IniRoundTrip, KeptBytesThatLookLikeAUtf16MarkStayBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool holdsKey; // [A] k=v
    };
    const Case cases[] = {
        {"the fuzzer's file", Bytes("\xEF\xBB\xBF\xFF\xFE\xFF\xFE\xFF\xFF\xFE"), false},
        {"a section after the line", Bytes("\xEF\xBB\xBF\xFE\xFF\x80\n[A]\nk=v\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = TIniDocument::FromBytes(c.bytes).ToBytes();
        const TIniDocument reread = TIniDocument::FromBytes(written);
        EXPECT_EQ(reread.ToBytes(), written);
        EXPECT_TRUE(written.contains(c.bytes.mid(3, 4))) << "the kept bytes, unchanged";
        if (c.holdsKey) {
            const QString* value = reread.Find(QStringLiteral("A"), QStringLiteral("k"));
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, QStringLiteral("v"));
        }
    }
}

// In a file that is not all UTF-8, a UTF-8 line that starts with byte order
// marks keeps them: one dropped per reading changed the file at every save.
TEST(IniRoundTrip, MarksAtTheStartOfALineInsideAMixedFileStay) {
    const QByteArray bytes = Bytes("[A]\nk=v\n\xEF\xBB\xBF\xEF\xBB\xBFoV\nb=\xFF\xFB\n");
    const QByteArray written = TIniDocument::FromBytes(bytes).ToBytes();
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(TIniDocument::FromBytes(written).ToBytes(), written);
}
