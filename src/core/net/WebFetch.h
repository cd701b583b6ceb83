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

// Bounds of one request besides the stall rule: a reply larger than
// maxBodyBytes, or a request still running after `total`, fails.
struct FetchLimits {
    qint64 maxBodyBytes = qint64(16) * 1024 * 1024;
    std::chrono::milliseconds total{20000};

    // The limits of the current settings snapshot.
    static FetchLimits FromSettings();
};

struct FetchOptions {
    ProxyConfig proxy;
    // Plain requests (GetStockInfo) send no User-Agent and use no proxy.
    bool plainClient = false;
    FetchLimits limits;
};

// At most this many characters of an error reply's body go into the error text.
constexpr int kErrorBodyPreviewChars = 300;

// One time bound over a whole run of fetches, such as a command's: while the
// object lives, a fetch started after `within` has passed fails at once, and
// one still running then is cut there. Its error text starts with
// kTimeBoundText. One at a time, process-wide.
class TFetchTimeBound {
public:
    explicit TFetchTimeBound(std::chrono::milliseconds within);
    ~TFetchTimeBound();
    TFetchTimeBound(const TFetchTimeBound&) = delete;
    TFetchTimeBound& operator=(const TFetchTimeBound&) = delete;
    static bool Passed();
    // Whether a fetch failed because the bound had passed.
    static bool CutAFetch();
};
inline constexpr char kTimeBoundText[] = "no answer within the time bound";

// Default 60 s each; tests shorten them.
void SetFetchTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read);

// encoding "UTF8" decodes the body as UTF-8; anything else ("936") as GBK.
// On an HTTP error status errText is "<message>;(EIdHTTPProtocolException)<body>",
// the body cut to kErrorBodyPreviewChars. On any failure ok is false and text
// is empty; errText never holds the proxy credentials in any form the request
// carried them (plain, percent-encoded, or base64 of "user:password").
// The first form uses the settings' proxy and limits; the second only `options`.
// Only http and https addresses are fetched; callers percent-encode user text
// (an address with a space is refused).
void DoGetUrl(const QString& url, const QString& encoding, bool& ok, QString& text, QString& errText);
void DoGetUrl(const QString& url, const QString& encoding, const FetchOptions& options, bool& ok,
              QString& text, QString& errText);

// DoGetUrl with the settings' proxy; a failure is reported as (tag, errText)
// through PostErrMsg. The text is empty on failure.
void GetUrlText(const QString& url, const QString& encoding, const QString& tag, QString& text);
QString GetUrlText(const QString& url, const QString& encoding, const QString& tag);
