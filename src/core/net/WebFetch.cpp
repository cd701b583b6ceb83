#include "core/net/WebFetch.h"

#include "core/AppGlobals.h"
#include "core/net/ErrorReports.h"
#include "core/settings/Settings.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <curl/curl.h>
#include <mutex>

namespace {

constexpr char kUserAgent[] = "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                              "Chrome/76.0.3809.100 Safari/537.36";
constexpr char kProtocolMarker[] = ";(EIdHTTPProtocolException)";
constexpr long kMaxRedirects = 15;

std::atomic<long> connectTimeoutMs{60000};
std::atomic<long> readTimeoutMs{60000};

void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Keeps the last status line: after redirects (or a proxy's CONNECT answer)
// the final response is the one that counts.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* target) {
    const QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/"))
        *static_cast<QByteArray*>(target) = line.trimmed();
    return size * count;
}

// A fetch must not hold up shut-down for the length of its time-outs.
int AbortWhenClosing(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return AppClosing ? 1 : 0;
}

QString DecodeBody(const QByteArray& body, const QString& encoding) {
    if (encoding == QLatin1String("UTF8"))
        return QString::fromUtf8(body);
    QStringDecoder gbk("GBK");
    return gbk.decode(body);
}

long ReadTimeoutSeconds() {
    // libcurl measures "too slow" in whole seconds; round up so a short
    // setting never becomes "no limit".
    return std::max(1L, (readTimeoutMs.load() + 999) / 1000);
}

// A host name only: a scheme, credentials or path in the setting would
// silently override the proxy type or leak into places meant for a host.
bool IsPlainHost(const QString& host) {
    static const QString forbidden = QStringLiteral("/@ \t\\?#");
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

QString ProxyUrl(const ProxyConfig& proxy, int port) {
    static const char* const schemes[] = {"", "socks4", "socks5h", "http"};
    QString host = proxy.server.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3").arg(QLatin1String(schemes[proxy.type]), host).arg(port);
}

class CurlRequest {
public:
    CurlRequest() : FHandle(curl_easy_init()) {}
    ~CurlRequest() {
        curl_slist_free_all(FHeaders);
        curl_easy_cleanup(FHandle);
    }
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    bool valid() const { return FHandle != nullptr; }
    void configure(const QString& url, bool plainClient);
    QString applyProxy(const ProxyConfig& proxy);
    void fetch(const QString& encoding, bool& ok, QString& text, QString& errText);

private:
    CURL* FHandle;
    curl_slist* FHeaders = nullptr;
    char FErrorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray FBody;
    QByteArray FStatusLine;
};

void CurlRequest::configure(const QString& url, bool plainClient) {
    curl_easy_setopt(FHandle, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(FHandle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(FHandle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(FHandle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(FHandle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(FHandle, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An empty cookie file switches the engine on with a store of its own,
    // so cookies live only as long as this request.
    curl_easy_setopt(FHandle, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(FHandle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(FHandle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs.load());
    curl_easy_setopt(FHandle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(FHandle, CURLOPT_LOW_SPEED_TIME, ReadTimeoutSeconds());
    curl_easy_setopt(FHandle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FHandle, CURLOPT_XFERINFOFUNCTION, AbortWhenClosing);
    curl_easy_setopt(FHandle, CURLOPT_ERRORBUFFER, FErrorBuffer);
    curl_easy_setopt(FHandle, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(FHandle, CURLOPT_WRITEDATA, &FBody);
    curl_easy_setopt(FHandle, CURLOPT_HEADERFUNCTION, KeepStatusLine);
    curl_easy_setopt(FHandle, CURLOPT_HEADERDATA, &FStatusLine);
    // Only the settings choose a proxy: the environment's proxy variables
    // (and their exceptions) are not ours to follow.
    curl_easy_setopt(FHandle, CURLOPT_PROXY, "");
    curl_easy_setopt(FHandle, CURLOPT_NOPROXY, "");
    if (plainClient)
        return;
    curl_easy_setopt(FHandle, CURLOPT_USERAGENT, kUserAgent);
    FHeaders = curl_slist_append(FHeaders, "Content-Type: text/plain");
    curl_easy_setopt(FHandle, CURLOPT_HTTPHEADER, FHeaders);
}

// Returns an error text when the settings cannot make a usable proxy; going
// direct instead would bypass a proxy the user relies on.
QString CurlRequest::applyProxy(const ProxyConfig& proxy) {
    if (proxy.type < 1 || proxy.type > 3)
        return {};
    bool numeric = false;
    const int port = proxy.port.trimmed().toInt(&numeric);
    if (!numeric || port < 1 || port > 65535)
        return QStringLiteral("Invalid proxy port \"%1\"").arg(proxy.port);
    if (!IsPlainHost(proxy.server.trimmed()))
        return QStringLiteral("Invalid proxy server \"%1\"").arg(proxy.server);
    curl_easy_setopt(FHandle, CURLOPT_PROXY, ProxyUrl(proxy, port).toUtf8().constData());
    // Offer only what the settings ask for: no GSS-API, and user name and
    // password only when authentication is on.
    curl_easy_setopt(FHandle, CURLOPT_SOCKS5_AUTH, long(CURLAUTH_BASIC));
    if (proxy.auth) {
        curl_easy_setopt(FHandle, CURLOPT_PROXYUSERNAME, proxy.username.toUtf8().constData());
        curl_easy_setopt(FHandle, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
    }
    return {};
}

void CurlRequest::fetch(const QString& encoding, bool& ok, QString& text, QString& errText) {
    const CURLcode code = curl_easy_perform(FHandle);
    if (code != CURLE_OK) {
        if (code == CURLE_ABORTED_BY_CALLBACK)
            errText = QStringLiteral("Request aborted: the program is closing");
        else
            errText = QString::fromUtf8(FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(code));
        return;
    }
    long status = 0;
    curl_easy_getinfo(FHandle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        const QString message =
            FStatusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : QString::fromLatin1(FStatusLine);
        errText = message + QLatin1String(kProtocolMarker) + DecodeBody(FBody, encoding);
        return;
    }
    text = DecodeBody(FBody, encoding);
    ok = true;
}

QString ScrubSecret(QString text, const QString& secret) {
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    return text;
}

} // namespace

ProxyConfig ProxyConfig::FromSettings() {
    const auto s = Settings();
    ProxyConfig p;
    p.type = s->ProxyType;
    p.server = s->ProxyServer;
    p.port = s->ProxyPort;
    p.auth = s->ProxyAuth;
    p.username = s->ProxyUsername;
    p.password = s->ProxyPassword;
    return p;
}

void SetFetchTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) {
    connectTimeoutMs = long(connect.count());
    readTimeoutMs = long(read.count());
}

void DoGetUrl(const QString& url, const QString& encoding, bool& ok, QString& text, QString& errText) {
    DoGetUrl(url, encoding, FetchOptions{ProxyConfig::FromSettings()}, ok, text, errText);
}

void DoGetUrl(const QString& url, const QString& encoding, const FetchOptions& options, bool& ok,
              QString& text, QString& errText) {
    ok = false;
    text.clear();
    errText.clear();
    EnsureCurlGlobal();
    CurlRequest request;
    if (!request.valid()) {
        errText = QStringLiteral("Cannot create an HTTP client");
        return;
    }
    request.configure(url, options.plainClient);
    if (!options.plainClient)
        errText = request.applyProxy(options.proxy);
    if (errText.isEmpty())
        request.fetch(encoding, ok, text, errText);
    errText = ScrubSecret(errText, options.proxy.password);
}

void GetUrlText(const QString& url, const QString& encoding, const QString& tag, QString& text) {
    bool ok = false;
    QString errText;
    DoGetUrl(url, encoding, ok, text, errText);
    if (!ok)
        PostErrMsg(tag, errText);
}

QString GetUrlText(const QString& url, const QString& encoding, const QString& tag) {
    QString text;
    GetUrlText(url, encoding, tag, text);
    return text;
}
