/*
 * Opens local files, web pages and new mails through QDesktopServices, checking each input first:
 * a file must exist, a web URL must be valid http or https with a host, and a mail address must
 * match one plain local@domain form before a percent-encoded mailto URL is built from it.
 */
#include "platform/Opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool IsPlainMailAddress(const QString& address) {
    // One local part, one domain; no spaces, separators or URL delimiters.
    static const QRegularExpression form(QStringLiteral("^[^\\s@,;:?&#%/<>\"]+@[^\\s@,;:?&#%/<>\"]+$"));
    return form.match(address).hasMatch();
}

// All breaks become LF first so the last step does not double CR LF; for example "a\r\nb\rc"
// becomes "a\r\nb\r\nc".
QString MailBodyLines(QString body) {
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\r', u'\n');
    body.replace(u'\n', QStringLiteral("\r\n"));
    return body;
}

} // namespace

bool OpenDocument(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool IsWebPageUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool OpenUrl(const QUrl& url) {
    return IsWebPageUrl(url) && QDesktopServices::openUrl(url);
}

QUrl MailToUrl(const QString& address, const QString& subject, const QString& body) {
    const QString trimmed = address.trimmed();
    if (!IsPlainMailAddress(trimmed))
        return {};
    // Only the @ stays literal; every other reserved character in the address is percent-encoded.
    QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(trimmed, "@");
    QByteArray query;
    if (!subject.isEmpty())
        query += "subject=" + QUrl::toPercentEncoding(subject);
    if (!body.isEmpty())
        query +=
            (query.isEmpty() ? "" : "&") + QByteArray("body=") + QUrl::toPercentEncoding(MailBodyLines(body));
    if (!query.isEmpty())
        encoded += '?' + query;
    // StrictMode turns an ill-formed encoding into an invalid URL, which OpenMailTo then declines
    // to open.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool OpenMailTo(const QString& address, const QString& subject, const QString& body) {
    const QUrl url = MailToUrl(address, subject, body);
    return url.isValid() && QDesktopServices::openUrl(url);
}
