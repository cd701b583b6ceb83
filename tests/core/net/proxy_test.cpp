#include "NetTestSupport.h"
#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"
#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>

namespace {

// Tests needing this binary skip, rather than fail, when it is absent.
const QString kMicrosocks = QStringLiteral("/usr/bin/microsocks");
const QString kTinyproxy = QStringLiteral("/usr/bin/tinyproxy");
// One password shared by the tests; the masking checks search error texts for it.
const QString kSecret = QStringLiteral("s3cr3t-Pa55");

// auth is switched on only when a user name is given, so a password alone yields an
// unauthenticated config. The type passes through unchanged: the cases below use 2 and 1 for SOCKS
// 5 and SOCKS 4, and 3 for the HTTP proxy.
ProxyConfig Proxy(int type, int port, const QString& user = {}, const QString& password = {}) {
    ProxyConfig p;
    p.type = type;
    p.server = QStringLiteral("127.0.0.1");
    p.port = QString::number(port);
    p.auth = !user.isEmpty();
    p.username = user;
    p.password = password;
    return p;
}

// Only the proxy is set; every other fetch option keeps its default.
FetchOptions WithProxy(const ProxyConfig& proxy) {
    FetchOptions options;
    options.proxy = proxy;
    return options;
}

// ok starts false, so a DoGetUrl that never sets it reads as a failure.
struct FetchResult {
    bool ok = false;
    QString text;
    QString errText;
};

// Fetches url decoded as UTF8 through the given proxy and gathers the three out-parameters into
// one value.
FetchResult FetchVia(const QString& url, const ProxyConfig& proxy) {
    FetchResult r;
    DoGetUrl(url, "UTF8", WithProxy(proxy), r.ok, r.text, r.errText);
    return r;
}

// The target answers with the proxy's Via header, so a reply shows which way it came.
class ProxyTest : public ::testing::Test {
protected:
    // The target answers /q with "quote via:" followed by the Via header. A SOCKS proxy relays
    // bytes untouched and adds none, so its reply ends right after the colon; an HTTP proxy
    // inserts one.
    void SetUp() override {
        FTarget.server().Get("/q", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("quote via:" + req.get_header_value("Via"), "text/plain");
        });
        FTarget.start();
    }
    QString targetUrl() const { return FTarget.baseUrl() + QStringLiteral("/q"); }

    // Returns nullptr when the proxy's port never opens, which the tests turn into an assertion
    // failure; extra carries the user name and password options.
    std::unique_ptr<ChildProcess> startMicrosocks(int port, const QStringList& extra = {}) {
        auto p = std::make_unique<ChildProcess>(
            QStringList{kMicrosocks, "-i", "127.0.0.1", "-p", QString::number(port)} + extra);
        return p->waitForPort(port) ? std::move(p) : nullptr;
    }

    // Writes a config that admits only loopback clients on port, adds a BasicAuth line when
    // basicAuth ("user password") is given, then runs tinyproxy on it. nullptr means the file
    // could not be written or the port never opened.
    std::unique_ptr<ChildProcess> startTinyproxy(int port, const QString& basicAuth = {}) {
        QFile conf(FConfDir.filePath("tinyproxy.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return nullptr;
        QString text = QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
                                      "LogLevel Critical\nMaxClients 8\n")
                           .arg(port);
        if (!basicAuth.isEmpty())
            text += QStringLiteral("BasicAuth %1\n").arg(basicAuth);
        conf.write(text.toUtf8());
        conf.close();
        auto p = std::make_unique<ChildProcess>(QStringList{kTinyproxy, "-d", "-c", conf.fileName()});
        return p->waitForPort(port) ? std::move(p) : nullptr;
    }

    LoopbackServer FTarget;
    // Holds the generated config file for this fixture.
    QTemporaryDir FConfDir;
};

TEST_F(ProxyTest, Socks5WithoutAndWithAuthentication) {
    if (!ExecutableExists(kMicrosocks))
        GTEST_SKIP() << "microsocks is not installed";
    // Two distinct free ports, so the open and the guarded proxy can run side by side.
    const int openPort = UnusedLoopbackPort();
    const int authPort = UnusedLoopbackPortOtherThan(openPort);
    auto open = startMicrosocks(openPort);
    auto guarded = startMicrosocks(authPort, {"-u", "quoteuser", "-P", kSecret});
    ASSERT_TRUE(open && guarded);

    // Through the open SOCKS 5 proxy the text is exactly "quote via:": the empty Via shows nothing
    // in between rewrote the request.
    const FetchResult direct = FetchVia(targetUrl(), Proxy(2, openPort));
    EXPECT_TRUE(direct.ok) << direct.errText.toStdString();
    EXPECT_EQ(direct.text, QStringLiteral("quote via:"));

    const FetchResult authed = FetchVia(targetUrl(), Proxy(2, authPort, "quoteuser", kSecret));
    EXPECT_TRUE(authed.ok) << authed.errText.toStdString();

    // The proxy demands a password: a request that offers none is turned
    // away, which also shows that requests really pass the proxy.
    EXPECT_FALSE(FetchVia(targetUrl(), Proxy(2, authPort)).ok);

    // The wrong password contains the right one, so the kSecret check below also catches any echo
    // of the wrong one.
    const QString wrong = QStringLiteral("wrong-%1").arg(kSecret);
    const FetchResult refused = FetchVia(targetUrl(), Proxy(2, authPort, "quoteuser", wrong));
    EXPECT_FALSE(refused.ok);
    // The refusal must still explain itself; an empty error text would pass the masking checks
    // without proving anything.
    EXPECT_FALSE(refused.errText.isEmpty());
    EXPECT_FALSE(refused.errText.contains(wrong)) << refused.errText.toStdString();
    EXPECT_FALSE(refused.errText.contains(kSecret));
}

TEST_F(ProxyTest, HttpProxyCarriesTheRequestAndItsCredentials) {
    if (!ExecutableExists(kTinyproxy))
        GTEST_SKIP() << "tinyproxy is not installed";
    const int openPort = UnusedLoopbackPort();
    const int authPort = UnusedLoopbackPortOtherThan(openPort);
    auto open = startTinyproxy(openPort);
    ASSERT_TRUE(open);
    // With type 3 the request goes to tinyproxy as an HTTP proxy request; the Via header it adds
    // begins with the HTTP version, hence the "1." after the colon.
    const FetchResult viaProxy = FetchVia(targetUrl(), Proxy(3, openPort));
    EXPECT_TRUE(viaProxy.ok) << viaProxy.errText.toStdString();
    EXPECT_TRUE(viaProxy.text.startsWith(QStringLiteral("quote via:1."))) << viaProxy.text.toStdString();
    open.reset();

    // tinyproxy's BasicAuth takes the user name and password separated by a space.
    auto guarded = startTinyproxy(authPort, QStringLiteral("quoteuser ") + kSecret);
    ASSERT_TRUE(guarded);
    const FetchResult authed = FetchVia(targetUrl(), Proxy(3, authPort, "quoteuser", kSecret));
    EXPECT_TRUE(authed.ok) << authed.errText.toStdString();

    const QString wrong = QStringLiteral("wrong-%1").arg(kSecret);
    const FetchResult refused = FetchVia(targetUrl(), Proxy(3, authPort, "quoteuser", wrong));
    EXPECT_FALSE(refused.ok);
    // tinyproxy turns a wrong password away with an error page (401 or 407).
    EXPECT_TRUE(refused.errText.contains(QStringLiteral(";(EIdHTTPProtocolException)<")))
        << refused.errText.toStdString();
    EXPECT_FALSE(refused.errText.contains(wrong));
}

// The credentials reach an HTTP proxy byte for byte as typed, percent signs
// included: a client that decodes "%41" to "A" fails to authenticate.
TEST(ProxyCredentials, TravelExactlyAsTyped) {
    // This server plays the HTTP proxy itself. Its catch-all path answers every request and
    // records the Proxy-Authorization header it carried.
    LoopbackServer proxy;
    // The handler runs on the server's thread, so this mutex guards received between it and the
    // test body.
    std::mutex lock;
    std::string received;
    proxy.server().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock);
        received = req.get_header_value("Proxy-Authorization");
        res.set_content("ok", "text/plain");
    });
    proxy.start();
    const struct {
        const char* user;
        const char* password;
    } cases[] = {{"quoteuser", "Zq9#Secr3t%41&x y"}, {"u%40home", "100%"}, {"u", "%2F%%3A+wörd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        // The host lies in the reserved .invalid domain and cannot resolve, so a successful reply
        // can only have come through the proxy.
        const FetchResult r =
            FetchVia(QStringLiteral("http://quotes.invalid/q"),
                     Proxy(3, proxy.port(), QString::fromUtf8(c.user), QString::fromUtf8(c.password)));
        EXPECT_TRUE(r.ok) << r.errText.toStdString();
        std::lock_guard guard(lock);
        // rfind at position 0 checks for the "Basic " prefix; substr(6) then drops it. The rest
        // must decode to exactly "user:password", for example "u%40home:100%" in the second case.
        ASSERT_EQ(received.rfind("Basic ", 0), 0u) << received;
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(received.substr(6))).toStdString(),
                  std::string(c.user) + ":" + c.password);
    }
}

// A proxy whose refusal page repeats what it was sent, and the credentials it
// decoded from it in every form a page might show them.
TEST(ProxyCredentials, AreMaskedInEveryFormTheRequestCarriedThem) {
    // The refusal page echoes the raw header, its base64-decoded pair, a percent-encoded copy of
    // the pair and every request header, so masking has to catch each form.
    LoopbackServer proxy;
    // Atomic because the test thread sets it for each case while the handler reads it on the
    // server thread.
    std::atomic<size_t> padding{0};
    proxy.server().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string basic = req.get_header_value("Proxy-Authorization");
        const QByteArray pair =
            QByteArray::fromBase64(QByteArray::fromStdString(basic.substr(basic.find(' ') + 1)));
        // The page's start is what an error text keeps, so everything telling goes first.
        std::string page = std::string(padding, '.') + "407 decoded: " + pair.toStdString() +
                           "\nescaped: " + QUrl::toPercentEncoding(QString::fromUtf8(pair)).toStdString() +
                           "\nProxy-Authorization: " + basic + "\n";
        for (const auto& [name, value] : req.headers)
            page += name + ": " + value + "\n";
        res.status = 407;
        res.set_content(page, "text/html");
    });
    proxy.start();
    const struct {
        const char* user;
        const char* password;
        size_t padding; // 272: the error text's cut falls inside the password
    } cases[] = {{"quoteuser", "s3cr3t-Pa55", 0},
                 {"u", "p@ss wörd/+=", 0},
                 {"quoteuser", "s3cr3t-Pa55", 272},
                 {"quoteuser", "Zq9#Secr3t%41&x y", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " after " + std::to_string(c.padding));
        padding = c.padding;
        const QString user = QString::fromUtf8(c.user);
        const QString password = QString::fromUtf8(c.password);
        // The three forms a leak could take: the password as typed, percent-encoded, and base64
        // "user:password" as in the Basic header.
        const QStringList forms = {password, QString::fromLatin1(QUrl::toPercentEncoding(password)),
                                   QString::fromLatin1((user + ':' + password).toUtf8().toBase64())};
        // This test goes through the settings path: DoGetUrl without FetchOptions takes the proxy
        // from the active TSettings, which ScopedSettings replaces for this case.
        TSettings s;
        s.ProxyType = 3;
        s.ProxyServer = QStringLiteral("127.0.0.1");
        s.ProxyPort = QString::number(proxy.port());
        s.ProxyAuth = true;
        s.ProxyUsername = user;
        s.ProxyPassword = password;
        ScopedSettings settings;
        settings.Change([&](TSettings& current) { current = s; });
        // ok starts true, so the EXPECT_FALSE below proves DoGetUrl cleared it.
        bool ok = true;
        QString text, errText;
        DoGetUrl(QStringLiteral("http://quotes.invalid/q"), "UTF8", ok, text, errText);
        EXPECT_FALSE(ok);
        // Only without padding is the masked header sure to fall within the part of the page that
        // the error text keeps.
        if (c.padding == 0) {
            EXPECT_TRUE(errText.contains(QStringLiteral("Proxy-Authorization: Basic ***")))
                << errText.toStdString();
        }
        // No five-character prefix of any form may appear. A password cut short by the error
        // text's length limit therefore still counts as leaked.
        for (const QString& form : forms)
            EXPECT_FALSE(errText.contains(form.left(5)))
                << form.toStdString() << " in " << errText.toStdString();
    }
}

// What the client says first to a SOCKS proxy, for each proxy setting.
TEST(SocksHandshake, OffersOnlyTheAuthenticationTheSettingsAskFor) {
    struct Case {
        const char* name;
        int type;
        const char* user;
        QByteArray expectedGreeting; // {} = checked below
    };
    // Only a user name switches authentication on. The first case offers the no-auth method alone,
    // and the second adds username/password. kSecret is passed every time but has no effect
    // without a user.
    const Case cases[] = {
        {"SOCKS 5 without authentication", 2, "", QByteArray("\x05\x01\x00", 3)},
        {"SOCKS 5 with user name and password", 2, "quoteuser", QByteArray("\x05\x02\x00\x02", 4)},
        {"SOCKS 4", 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each fetch is expected to fail; only the bytes the client sent to the recorder matter.
        SocksRecorder recorder;
        // This port number appears as the port field of the expected SOCKS 4 request below.
        const int targetPort = 8123;
        bool ok = true;
        QString text;
        QString errText;
        DoGetUrl(QStringLiteral("http://127.0.0.1:%1/q").arg(targetPort), "UTF8",
                 WithProxy(Proxy(c.type, recorder.port(), QString::fromLatin1(c.user), kSecret)), ok, text,
                 errText);
        EXPECT_FALSE(ok);
        const QByteArray greeting = recorder.greeting();
        // An empty expected greeting marks the SOCKS 4 case, which is checked against its fixed
        // request instead.
        if (!c.expectedGreeting.isEmpty()) {
            EXPECT_EQ(greeting.toHex().toStdString(), c.expectedGreeting.toHex().toStdString());
            continue;
        }
        // VN 4, CD 1 (connect), port, IPv4 address, empty user id.
        EXPECT_EQ(greeting.toHex().toStdString(), "04011fbb7f00000100");
    }
}

TEST(SocksHandshake, Socks5LeavesNameResolutionToTheProxy) {
    SocksRecorder recorder;
    bool ok = true;
    QString text;
    QString errText;
    DoGetUrl(QStringLiteral("http://quotes.invalid:81/q"), "UTF8", WithProxy(Proxy(2, recorder.port())), ok,
             text, errText);
    EXPECT_FALSE(ok);
    // VER 5, CMD connect, RSV, ATYP 3 (name), length, name, port 81.
    EXPECT_EQ(recorder.connectRequest().toStdString(),
              std::string("\x05\x01\x00\x03\x0equotes.invalid\x00\x51", 21));
}

} // namespace
