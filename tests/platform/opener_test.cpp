/*
 * Checks the opener helpers. MailToUrl builds a mailto URL from one address, a subject and a body,
 * and OpenMailTo, OpenUrl and OpenDocument must refuse what they are not meant to open. The mail
 * tests decode the built URL again with QUrlQuery and compare each value with its input, so any
 * character that left its value would show up as an extra query item, a fragment or a changed
 * value. IsWebPageUrl is checked against a table of schemes, and the Open functions are called
 * only with inputs that must be refused.
 */
#include "platform/Opener.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// FullyDecoded removes all percent-encoding, so the result compares directly with the text that
// was put in.
QString QueryValue(const QUrl& url, const QString& key) {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

// Whatever the user writes stays inside the value it was written for: no
// added recipients, headers or parameters, no cut-off text.
TEST(MailToUrl, KeepsUserTextInsideItsValue) {
    struct Case {
        QString subject;
        QString body;
    };
    // The rows carry query delimiters, percent signs, '#', '+', non-Latin text and text that is
    // already percent-encoded; each must come back unchanged as exactly two items.
    const Case cases[] = {
        {QStringLiteral("Hi&cc=evil@example.com"), QStringLiteral("a=b&bcc=evil@example.com")},
        {QStringLiteral("50% off #1 + more?"), QStringLiteral("path/to?x=1#frag")},
        {QStringLiteral("行情 软件"), QStringLiteral("第一行")},
        {QStringLiteral("%0D%0ABcc: evil@example.com"), QStringLiteral("%26to=evil@example.com")},
    };
    for (const Case& c : cases) {
        const QUrl url = MailToUrl(QStringLiteral("support@example.com"), c.subject, c.body);
        ASSERT_TRUE(url.isValid()) << c.subject.toStdString();
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(url.path(), QStringLiteral("support@example.com"));
        EXPECT_FALSE(url.hasFragment());
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItems().size(), 2) << url.toEncoded().toStdString();
        EXPECT_EQ(QueryValue(url, QStringLiteral("subject")), c.subject);
        EXPECT_EQ(QueryValue(url, QStringLiteral("body")), c.body);
        // '+' is read as a space by some mail programs, so it travels encoded.
        EXPECT_FALSE(url.toEncoded().contains('+')) << url.toEncoded().toStdString();
    }
}

TEST(MailToUrl, SendsLineBreaksAsCrLf) {
    const QUrl url =
        MailToUrl(QStringLiteral("a@example.com"), QString(), QStringLiteral("one\ntwo\r\nthree\rfour"));
    // LF, CRLF and a lone CR each become %0D%0A; the empty subject is left out, so body is the
    // only item.
    EXPECT_TRUE(url.toEncoded().endsWith("?body=one%0D%0Atwo%0D%0Athree%0D%0Afour"))
        << url.toEncoded().toStdString();
}

TEST(MailToUrl, LeavesOutEmptyParts) {
    EXPECT_EQ(MailToUrl(QStringLiteral("a@example.com"), {}, {}).toEncoded(),
              QByteArray("mailto:a@example.com"));
    // Spaces around the address are trimmed, and the space in the subject is encoded as %20.
    EXPECT_EQ(MailToUrl(QStringLiteral(" a@example.com "), QStringLiteral("x y"), {}).toEncoded(),
              QByteArray("mailto:a@example.com?subject=x%20y"));
}

TEST(MailToUrl, RefusesAnythingButOnePlainAddress) {
    // Each entry breaks the one-plain-address rule: empty, no '@', two addresses, query or
    // fragment characters, a space, two '@', an encoded '@' or a line break.
    const QString addresses[] = {
        QString(),
        QStringLiteral("no-at-sign"),
        QStringLiteral("a@example.com,b@example.com"),
        QStringLiteral("a@example.com?cc=b@example.com"),
        QStringLiteral("a@example.com&body=x"),
        QStringLiteral("a b@example.com"),
        QStringLiteral("a@b@example.com"),
        QStringLiteral("a@example.com#x"),
        QStringLiteral("a%40example.com"),
        QStringLiteral("a@example.com\nBcc: b@example.com"),
    };
    for (const QString& address : addresses) {
        EXPECT_FALSE(MailToUrl(address, QStringLiteral("s"), QStringLiteral("b")).isValid())
            << address.toStdString();
        // OpenMailTo must refuse the same addresses, so no mail program is started for them.
        EXPECT_FALSE(OpenMailTo(address, QStringLiteral("s"), QStringLiteral("b"))) << address.toStdString();
    }
}

TEST(Opener, OpensOnlyWebPages) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"mailto:a@example.com", false},
        {"/relative/path", false},
        {"http://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebPageUrl(QUrl(QString::fromLatin1(c.url))), c.web) << c.url;
    // Refused before anything is launched.
    EXPECT_FALSE(OpenUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(OpenUrl(QUrl(QStringLiteral("file:///bin/sh"))));
}

TEST(Opener, DoesNotOpenMissingDocuments) {
    // An empty path and a path that does not exist, non-Latin name included, are refused.
    EXPECT_FALSE(OpenDocument(QString()));
    EXPECT_FALSE(OpenDocument(QStringLiteral("/nonexistent/帮助.doc")));
    EXPECT_FALSE(OpenDocument(QStringLiteral("/tmp"))); // a folder is not a document
}
