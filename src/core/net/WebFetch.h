#pragma once
// The web fetch: one fresh libcurl handle per request, nothing shared between
// requests but the (read-only) proxy settings. Safe to call from any thread.

#include <QString>
#include <chrono>

struct ProxyConfig {
    int type = 0; // 0 direct, 1 SOCKS4, 2 SOCKS5, 3 HTTP
    QString server;
    QString port = QStringLiteral("80");
    bool auth = false;
    QString username;
    QString password;

    // The proxy part of the current settings snapshot.
    static ProxyConfig FromSettings();
};

struct FetchOptions {
    ProxyConfig proxy;
    // Plain requests (GetStockInfo) send no User-Agent and use no proxy.
    bool plainClient = false;
};

// Default 60 s each; tests shorten them.
void SetFetchTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read);

// encoding "UTF8" decodes the body as UTF-8; anything else ("936") as GBK.
// On an HTTP error status errText is "<message>;(EIdHTTPProtocolException)<body>".
// On any failure ok is false and text is empty; errText never holds the proxy
// password. The first form uses the settings' proxy; the second only `options`.
// Only http and https addresses are fetched; callers percent-encode user text
// (an address with a space is refused).
void DoGetUrl(const QString& url, const QString& encoding, bool& ok, QString& text, QString& errText);
void DoGetUrl(const QString& url, const QString& encoding, const FetchOptions& options, bool& ok,
              QString& text, QString& errText);

// DoGetUrl with the settings' proxy; a failure is reported as (tag, errText)
// through PostErrMsg. The text is empty on failure.
void GetUrlText(const QString& url, const QString& encoding, const QString& tag, QString& text);
QString GetUrlText(const QString& url, const QString& encoding, const QString& tag);
