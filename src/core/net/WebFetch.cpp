#include "core/net/WebFetch.h"

#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/settings/Settings.h"
#include "core/util/GbkText.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>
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

// Of an error reply only the start is worth keeping: its text ends up in a
// run-log line, and a multi-megabyte error page must not be read at all.
constexpr qsizetype kErrorBodyKeepBytes = 4096;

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

// Every form in which the request may carry the proxy credentials: as typed,
// percent-encoded (as libcurl is given them), and base64 of "user:password"
// (Basic authentication); and the typed text percent-decoded, the form a
// client that decodes once more would send.
QStringList CredentialForms(const ProxyConfig& proxy) {
    QStringList forms;
    if (proxy.password.isEmpty())
        return forms;
    const QByteArray utf8 = proxy.password.toUtf8();
    forms << proxy.password << QString::fromLatin1(QUrl::toPercentEncoding(proxy.password))
          << QString::fromLatin1((proxy.username.toUtf8() + ':' + utf8).toBase64())
          << QUrl::fromPercentEncoding(utf8);
    forms.removeDuplicates();
    // Longest first, so that a form containing another is masked whole.
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return forms;
}

QString MaskCredentials(QString text, const QStringList& forms) {
    for (const QString& form : forms)
        text.replace(form, QStringLiteral("***"));
    return text;
}

// The start of an error body. Credentials are masked before the cut: the
// kept bytes always reach well past the preview, so none is cut in two.
QString CutToPreview(const QString& body, bool moreFollowed) {
    if (body.size() <= kErrorBodyPreviewChars && !moreFollowed)
        return body;
    qsizetype end = std::min<qsizetype>(body.size(), kErrorBodyPreviewChars);
    if (end > 0 && body[end - 1].isHighSurrogate())
        --end;
    return body.left(end) + QStringLiteral("…");
}

QString DecodeBody(const QByteArray& body, const QString& encoding) {
    if (encoding == QLatin1String("UTF8"))
        return QString::fromUtf8(body);
    return GbkToText(body);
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
    void configure(const QString& url, bool plainClient, const FetchLimits& limits);
    QString applyProxy(const ProxyConfig& proxy);
    void fetch(const QString& encoding, const QStringList& secrets, bool& ok, QString& text,
               QString& errText);

private:
    static size_t ReceiveBody(char* data, size_t size, size_t count, void* self);
    size_t receive(const char* data, size_t length);
    bool hasErrorStatus() const;
    QString transferError(CURLcode code) const;
    QString errorReplyText(const QString& encoding, const QStringList& secrets) const;

    CURL* FHandle;
    curl_slist* FHeaders = nullptr;
    char FErrorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray FBody;
    QByteArray FStatusLine;
    qint64 FMaxBodyBytes = 0;
    qint64 FReceived = 0;
    bool FOversized = false;
    bool FErrorBodyCut = false;
};

size_t CurlRequest::ReceiveBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<CurlRequest*>(self)->receive(data, size * count);
}

// Returning less than `length` ends the transfer (CURLE_WRITE_ERROR).
size_t CurlRequest::receive(const char* data, size_t length) {
    if (FReceived + qint64(length) > FMaxBodyBytes) {
        FOversized = true;
        return 0;
    }
    FReceived += qint64(length);
    if (hasErrorStatus()) {
        const qsizetype room = std::max<qsizetype>(0, kErrorBodyKeepBytes - FBody.size());
        FBody.append(data, std::min(room, qsizetype(length)));
        if (qsizetype(length) > room) {
            FErrorBodyCut = true;
            return 0;
        }
        return length;
    }
    FBody.append(data, qsizetype(length));
    return length;
}

bool CurlRequest::hasErrorStatus() const {
    long status = 0;
    curl_easy_getinfo(FHandle, CURLINFO_RESPONSE_CODE, &status);
    return status >= 400;
}

void CurlRequest::configure(const QString& url, bool plainClient, const FetchLimits& limits) {
    FMaxBodyBytes = std::max<qint64>(0, limits.maxBodyBytes);
    if (limits.total.count() > 0)
        curl_easy_setopt(FHandle, CURLOPT_TIMEOUT_MS, long(limits.total.count()));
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
    curl_easy_setopt(FHandle, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(FHandle, CURLOPT_WRITEDATA, this);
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
    // libcurl percent-decodes the proxy user name and password it is given, so
    // "%41" in a password would travel as "A"; handed over encoded, both
    // travel exactly as typed.
    if (proxy.auth) {
        curl_easy_setopt(FHandle, CURLOPT_PROXYUSERNAME, QUrl::toPercentEncoding(proxy.username).constData());
        curl_easy_setopt(FHandle, CURLOPT_PROXYPASSWORD, QUrl::toPercentEncoding(proxy.password).constData());
    }
    return {};
}

QString CurlRequest::transferError(CURLcode code) const {
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return QStringLiteral("Request aborted: the program is closing");
    if (FOversized)
        return QStringLiteral("Reply larger than %1 bytes; the rest was not read").arg(FMaxBodyBytes);
    return QString::fromUtf8(FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(code));
}

QString CurlRequest::errorReplyText(const QString& encoding, const QStringList& secrets) const {
    long status = 0;
    curl_easy_getinfo(FHandle, CURLINFO_RESPONSE_CODE, &status);
    const QString message =
        FStatusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : QString::fromLatin1(FStatusLine);
    const QString body = MaskCredentials(DecodeBody(FBody, encoding), secrets);
    return message + QLatin1String(kProtocolMarker) + CutToPreview(body, FErrorBodyCut);
}

void CurlRequest::fetch(const QString& encoding, const QStringList& secrets, bool& ok, QString& text,
                        QString& errText) {
    const CURLcode code = curl_easy_perform(FHandle);
    if (code == CURLE_WRITE_ERROR && FErrorBodyCut) {
        errText = errorReplyText(encoding, secrets);
        return;
    }
    if (code != CURLE_OK) {
        errText = transferError(code);
        return;
    }
    if (hasErrorStatus()) {
        errText = errorReplyText(encoding, secrets);
        return;
    }
    text = DecodeBody(FBody, encoding);
    ok = true;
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

FetchLimits FetchLimits::FromSettings() {
    const auto s = Settings();
    FetchLimits limits;
    limits.maxBodyBytes = qint64(s->MaxReplyMB) * 1024 * 1024;
    limits.total = std::chrono::seconds(s->FetchTimeLimit);
    return limits;
}

void SetFetchTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) {
    connectTimeoutMs = long(connect.count());
    readTimeoutMs = long(read.count());
}

void DoGetUrl(const QString& url, const QString& encoding, bool& ok, QString& text, QString& errText) {
    DoGetUrl(url, encoding, FetchOptions{ProxyConfig::FromSettings(), false, FetchLimits::FromSettings()}, ok,
             text, errText);
}

namespace {
// Steady-clock milliseconds of the bound's end; 0 while there is none.
std::atomic<qint64> boundEndMs{0};
std::atomic<bool> boundCut{false};

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The limits of one fetch, cut to what is left of the time bound; false when
// nothing is left.
bool WithinTimeBound(FetchLimits& limits) {
    const qint64 end = boundEndMs.load();
    if (end == 0)
        return true;
    const qint64 left = end - SteadyMs();
    if (left <= 0)
        return false;
    if (limits.total.count() <= 0 || limits.total.count() > left)
        limits.total = std::chrono::milliseconds(left);
    return true;
}

QString TimeBoundError(const QString& why) {
    boundCut = true;
    return QLatin1String(kTimeBoundText) + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')');
}
} // namespace

TFetchTimeBound::TFetchTimeBound(std::chrono::milliseconds within) {
    boundCut = false;
    boundEndMs = std::max<qint64>(1, SteadyMs() + within.count());
}

TFetchTimeBound::~TFetchTimeBound() {
    boundEndMs = 0;
}

bool TFetchTimeBound::CutAFetch() {
    return boundCut.load();
}

bool TFetchTimeBound::Passed() {
    const qint64 end = boundEndMs.load();
    return end != 0 && SteadyMs() >= end;
}

void DoGetUrl(const QString& url, const QString& encoding, const FetchOptions& options, bool& ok,
              QString& text, QString& errText) {
    ok = false;
    text.clear();
    errText.clear();
    FetchLimits limits = options.limits;
    if (!WithinTimeBound(limits)) {
        errText = TimeBoundError(QString());
        return;
    }
    EnsureCurlGlobal();
    CurlRequest request;
    if (!request.valid()) {
        errText = QStringLiteral("Cannot create an HTTP client");
        return;
    }
    request.configure(url, options.plainClient, limits);
    if (!options.plainClient)
        errText = request.applyProxy(options.proxy);
    const QStringList secrets = CredentialForms(options.proxy);
    if (errText.isEmpty())
        request.fetch(encoding, secrets, ok, text, errText);
    errText = MaskCredentials(errText, secrets);
    if (!ok && TFetchTimeBound::Passed())
        errText = TimeBoundError(errText);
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
