#pragma once
// Hands documents, web pages and new mails to the desktop's default
// applications. Only the URL kinds named here are opened, so a text from a
// reply or a setting cannot start anything else.

#include <QString>
#include <QUrl>

// A local file, opened with its default application. False when the file
// does not exist or nothing could open it.
bool OpenDocument(const QString& path);

// http and https pages only.
bool IsWebPageUrl(const QUrl& url);
bool OpenUrl(const QUrl& url);

// mailto:address?subject=...&body=... with every part percent-encoded, so no
// text can add recipients, headers or parameters. Line breaks in the body
// are sent as CR LF. An invalid QUrl when the address is not one plain
// address (name@domain).
QUrl MailToUrl(const QString& address, const QString& subject, const QString& body);
bool OpenMailTo(const QString& address, const QString& subject, const QString& body);
