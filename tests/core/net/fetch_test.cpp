/*
 * Tests DoGetUrl and GetUrlText against an in-process HTTP server, a silent listener and refused
 * ports. The checks cover decoding, HTTP error text, failures, stalls, shutdown, redirects with
 * cookies, request headers, allowed schemes, proxy settings, body caps and time limits. Fetch
 * collects DoGetUrl's out parameters into one struct. GetUrlText is judged by its empty result and
 * the single report it posts to the error queue under its tag. TearDown restores the fetch
 * timeouts and the settings, because several tests change these process-wide values.
 */
#include "NetTestSupport.h"
#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"
#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>

using namespace std::chrono_literals;

namespace {

// The quote contains Chinese text, so a wrong decoding would change the compared string.
const QString kQuote = QStringLiteral("v_sh600000=\"1~浦发银行~600000~10.25\";");

// Lets the handlers serve the same text as bytes in any encoding that QStringEncoder knows by
// name.
std::string Encoded(const QString& text, const char* encoding) {
    QStringEncoder encode(encoding);
    const QByteArray bytes = encode.encode(text);
    return bytes.toStdString();
}

struct FetchResult {
    bool ok = false;
    QString text;
    QString errText;
};

FetchResult Fetch(const QString& url, const QString& encoding, const FetchOptions& options = {}) {
    FetchResult r;
    DoGetUrl(url, encoding, options, r.ok, r.text, r.errText);
    return r;
}

class WebFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorReportQueue::instance().drain();
        ErrorReportQueue::instance().setAccepting(true);
    }
    void TearDown() override {
        ErrorReportQueue::instance().setAccepting(false);
        ErrorReportQueue::instance().drain();
        SetFetchTimeouts(60s, 60s);
        SetSettings(TSettings{});
    }
    QString url(const QString& path) const { return FServer.baseUrl() + path; }

    LoopbackServer FServer;
};

struct DecodeCase {
    const char* served;    // encoding of the body on the wire
    const char* requested; // encoding argument of the fetch
};

TEST_F(WebFetchTest, DecodesTheBodyWithTheRequestedEncoding) {
    // "936" and "UTF8" are the encoding arguments. The third case expects an empty argument to
    // read GBK bytes as "936" does.
    const DecodeCase cases[] = {{"GBK", "936"}, {"UTF-8", "UTF8"}, {"GBK", ""}};
    // The request path names the wire encoding, so /GBK is answered with GBK bytes.
    FServer.server().Get(R"(/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(Encoded(kQuote, req.matches[1].str().c_str()), "text/plain");
    });
    FServer.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.served) + " read as '" + c.requested + "'");
        const FetchResult r =
            Fetch(url(QLatin1Char('/') + QLatin1String(c.served)), QString::fromLatin1(c.requested));
        EXPECT_TRUE(r.ok) << r.errText.toStdString();
        EXPECT_EQ(r.text, kQuote);
        EXPECT_TRUE(r.errText.isEmpty());
    }
}

TEST_F(WebFetchTest, ErrorStatusGivesStatusLineMarkerAndBody) {
    FServer.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(Encoded(QStringLiteral("没有这个页面"), "GBK"), "text/html");
    });
    FServer.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("down", "text/plain");
    });
    FServer.start();
    const FetchResult notFound = Fetch(url("/missing"), "936");
    EXPECT_FALSE(notFound.ok);
    EXPECT_TRUE(notFound.text.isEmpty());
    // The error text is the status line, then ";(EIdHTTPProtocolException)", then the body decoded
    // with the requested encoding. text stays empty.
    EXPECT_EQ(notFound.errText,
              QStringLiteral("HTTP/1.1 404 Not Found;(EIdHTTPProtocolException)没有这个页面"));
    EXPECT_EQ(Fetch(url("/broken"), "UTF8").errText,
              QStringLiteral("HTTP/1.1 503 Service Unavailable;(EIdHTTPProtocolException)down"));
}

TEST_F(WebFetchTest, RefusedConnectionFailsWithAMessageAndReportsItsTag) {
    // Nothing listens on this port, so the connection is refused.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/q=sh600000,").arg(UnusedLoopbackPort());
    const FetchResult r = Fetch(refused, "936");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_FALSE(r.errText.isEmpty());

    // GetUrlText returns empty on failure and posts one report under its third argument, carrying
    // the same message DoGetUrl returned.
    EXPECT_TRUE(GetUrlText(refused, "936", QStringLiteral("主线程A股")).isEmpty());
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].Where, QStringLiteral("主线程A股"));
    // libcurl says how long the attempt took ("after 0 ms"), which differs between two attempts.
    const auto untimed = [](QString text) {
        return text.replace(QRegularExpression(QStringLiteral("after \\d+ ms")),
                            QStringLiteral("after N ms"));
    };
    EXPECT_EQ(untimed(reports[0].Msg), untimed(r.errText));
}

TEST_F(WebFetchTest, StalledServerTimesOutWithEmptyTextAndOneReport) {
    SilentListener stalled;
    // Short timeouts keep the stalled fetch to a few seconds. TearDown puts back 60 s for both.
    SetFetchTimeouts(2s, 1s);
    const QString text =
        GetUrlText(QStringLiteral("http://127.0.0.1:%1/x").arg(stalled.port()), "UTF8", "主线程HK股");
    EXPECT_TRUE(text.isEmpty());
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].Where, QStringLiteral("主线程HK股"));
    EXPECT_FALSE(reports[0].Msg.isEmpty());
}

TEST_F(WebFetchTest, ShutDownAbortsAFetchInProgress) {
    SilentListener stalled;
    // With 20 s timeouts, only AppClosing can end the fetch within the test.
    SetFetchTimeouts(20s, 20s);
    std::atomic_bool started{false};
    FetchResult r;
    std::thread worker([&] {
        started = true;
        r = Fetch(QStringLiteral("http://127.0.0.1:%1/x").arg(stalled.port()), "UTF8");
    });
    // started is set just before Fetch, so AppClosing may be set before the request begins. Either
    // way the fetch must fail with "closing".
    while (!started)
        std::this_thread::yield();
    AppClosing = true;
    worker.join();
    // AppClosing is cleared so that later tests fetch normally.
    AppClosing = false;
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errText.contains(QStringLiteral("closing"))) << r.errText.toStdString();
}

// /login sets a cookie and redirects, and the redirected request carries it. A separate fetch of
// /whoami sends no cookie, so cookies last for one DoGetUrl call only.
TEST_F(WebFetchTest, FollowsRedirectsKeepingCookiesWithinOneRequestOnly) {
    FServer.server().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sid=42; Path=/");
        res.set_redirect("/whoami");
    });
    FServer.server().Get("/whoami", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("cookie:" + req.get_header_value("Cookie"), "text/plain");
    });
    FServer.start();
    const FetchResult first = Fetch(url("/login"), "UTF8");
    EXPECT_TRUE(first.ok) << first.errText.toStdString();
    EXPECT_EQ(first.text, QStringLiteral("cookie:sid=42"));
    EXPECT_EQ(Fetch(url("/whoami"), "UTF8").text, QStringLiteral("cookie:"));
}

// By default the request is HTTP/1.0 with a browser User-Agent and Content-Type text/plain.
// plainClient drops both headers but keeps HTTP/1.0.
TEST_F(WebFetchTest, SendsBrowserHeadersOverHttp10AndAPlainClientSendsNone) {
    FServer.server().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.version + "|" + req.get_header_value("User-Agent") + "|" +
                            req.get_header_value("Content-Type"),
                        "text/plain");
    });
    FServer.start();
    EXPECT_EQ(
        Fetch(url("/echo"), "UTF8").text,
        QStringLiteral("HTTP/1.0|Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/76.0.3809.100 Safari/537.36|text/plain"));
    FetchOptions plain;
    plain.plainClient = true;
    EXPECT_EQ(Fetch(url("/echo"), "UTF8", plain).text, QStringLiteral("HTTP/1.0||"));
}

TEST_F(WebFetchTest, OnlyWebSchemesAreFetched) {
    ScopedDataDir dir;
    QFile secret(dir.file("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("local");
    secret.close();
    for (const QString& target :
         {QStringLiteral("file://") + dir.file("secret.txt"), QStringLiteral("ftp://127.0.0.1/"),
          QStringLiteral("gopher://127.0.0.1/")}) {
        SCOPED_TRACE(target.toStdString());
        const FetchResult r = Fetch(target, "UTF8");
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.isEmpty());
    }
}

TEST_F(WebFetchTest, UnusableProxySettingsFailWithoutGoingDirect) {
    // The counter proves that no bad proxy setting falls back to a direct request.
    std::atomic_int served{0};
    FServer.server().Get("/q", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("direct", "text/plain");
    });
    FServer.start();
    struct Case {
        int type;
        const char* server;
        const char* port;
        const char* expected;
    };
    // The ports are non-numeric, empty and above 65535; the servers are empty or carry
    // credentials. Each report must name the faulty field, compared case-insensitively.
    const Case cases[] = {{2, "127.0.0.1", "10a80", "proxy port"},
                          {3, "127.0.0.1", "", "proxy port"},
                          {1, "127.0.0.1", "70000", "proxy port"},
                          {2, "", "1080", "proxy server"},
                          {3, "user:pw@127.0.0.1", "8080", "proxy server"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + ":" + c.port);
        TSettings s;
        s.ProxyType = c.type;
        s.ProxyServer = QString::fromLatin1(c.server);
        s.ProxyPort = QString::fromLatin1(c.port);
        SetSettings(s);
        EXPECT_TRUE(GetUrlText(url("/q"), "UTF8", "取两融标的").isEmpty());
        const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].Msg.contains(QLatin1String(c.expected), Qt::CaseInsensitive))
            << reports[0].Msg.toStdString();
    }
    EXPECT_EQ(served, 0);
}

// Eight threads fail at the same moment. The sorted tags must be exactly tag0..tag7, so no report
// is lost, duplicated or given another thread's tag.
TEST_F(WebFetchTest, ConcurrentFailuresEachReportTheirOwnTag) {
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLoopbackPort());
    constexpr int kThreads = 8;
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i)
        workers.emplace_back([&, i] { GetUrlText(refused, "936", QStringLiteral("tag%1").arg(i)); });
    for (auto& w : workers)
        w.join();
    QStringList tags;
    for (const TErrMsg& m : ErrorReportQueue::instance().drain()) {
        tags << m.Where;
        EXPECT_FALSE(m.Msg.isEmpty());
    }
    tags.sort();
    EXPECT_EQ(tags, QStringList({"tag0", "tag1", "tag2", "tag3", "tag4", "tag5", "tag6", "tag7"}));
}

// A 50 MB error page must neither be read whole nor end up in a run-log line.
TEST_F(WebFetchTest, AnErrorReplyKeepsOnlyTheStartOfItsBody) {
    const std::string huge = "Fehler:" + std::string(50 * 1024 * 1024, 'E');
    FServer.server().Get("/huge", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content(huge, "text/plain");
    });
    FServer.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.status = 502;
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            static const std::string block(64, 'E');
            // The first chunk is "Fehler:" and then 64-byte blocks follow without end, so the
            // fetch has to stop reading on its own.
            return offset == 0 ? sink.write("Fehler:", 7) : sink.write(block.data(), block.size());
        });
    });
    FServer.start();
    const struct {
        const char* path;
        const char* statusLine;
    } cases[] = {{"/huge", "HTTP/1.1 500 Internal Server Error"}, {"/endless", "HTTP/1.1 502 Bad Gateway"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The preview holds kErrorBodyPreviewChars body characters: the 7 of "Fehler:" plus E's,
        // then "…". With a limit of 100, that is 93 E's.
        const QString expected = QLatin1String(c.statusLine) +
                                 QStringLiteral(";(EIdHTTPProtocolException)Fehler:") +
                                 QString(kErrorBodyPreviewChars - 7, QLatin1Char('E')) + QStringLiteral("…");
        EXPECT_EQ(Fetch(url(QLatin1String(c.path)), "936").errText, expected);
        EXPECT_TRUE(GetUrlText(url(QLatin1String(c.path)), "936", "主线程A股").isEmpty());
        const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
        ASSERT_EQ(reports.size(), 1);
        // The report carries the same shortened text, so the run log never receives the full body.
        EXPECT_EQ(reports[0].Msg, expected);
    }
}

TEST_F(WebFetchTest, AReplyPastTheSizeCapFailsWithoutKeepingIt) {
    constexpr qint64 kCap = 1024 * 1024;
    const std::string atCap(kCap, 'q');
    FServer.server().Get("/at-cap", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(atCap, "text/plain");
    });
    FServer.server().Get("/past-cap", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(atCap + "q", "text/plain");
    });
    FServer.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'q');
            return sink.write(block.data(), block.size());
        });
    });
    FServer.start();
    FetchOptions capped;
    capped.limits.maxBodyBytes = kCap;
    const struct {
        const char* path;
        bool ok;
    } cases[] = {{"/at-cap", true}, {"/past-cap", false}, {"/endless", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FetchResult r = Fetch(url(QLatin1String(c.path)), "UTF8", capped);
        EXPECT_EQ(r.ok, c.ok) << r.errText.toStdString();
        // The body is all ASCII 'q', so its byte count equals the character count of text.
        EXPECT_EQ(r.text.size(), c.ok ? kCap : 0);
        EXPECT_EQ(r.errText, c.ok ? QString()
                                  : QStringLiteral("Reply larger than 1048576 bytes; the rest was not read"));
    }
}

// A server that never stalls long enough for the stall rule, but never finishes either.
TEST_F(WebFetchTest, TheTotalTimeLimitEndsATricklingReply) {
    FServer.server().Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        // The declared length is 100 and one byte is written every 50 ms, so the whole reply would
        // take about 5 s. The 1 s total limit must cut it off with "timed out".
        res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(50ms);
            return offset < 100 && sink.write("x", 1);
        });
    });
    FServer.start();
    FetchOptions limited;
    limited.limits.total = 1s;
    const FetchResult r = Fetch(url("/trickle"), "UTF8", limited);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_TRUE(r.errText.contains(QLatin1String("timed out"), Qt::CaseInsensitive))
        << r.errText.toStdString();

    // The settings' limit applies to the fetches that take no options of their own.
    ScopedSettings settings;
    // GetUrlText passes no options, so FetchTimeLimit 1 must produce the same timeout here.
    settings.Change([](TSettings& s) { s.FetchTimeLimit = 1; });
    EXPECT_TRUE(GetUrlText(url("/trickle"), "UTF8", "主线程A股").isEmpty());
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].Msg.contains(QLatin1String("timed out"), Qt::CaseInsensitive));
}

} // namespace

// A run of fetches under one time bound: the fetch running when it passes is
// cut there (not at its own 20 s limit), later ones fail at once, and once
// the bound is gone fetches run as before.
TEST_F(WebFetchTest, ATimeBoundCutsTheRunningFetchAndRefusesTheRest) {
    SilentListener stalled;
    SetFetchTimeouts(20s, 20s);
    FServer.server().Get("/q", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("quote", "text/plain");
    });
    FServer.start();
    FetchOptions options;
    options.limits.total = 20s;
    const QString bound = QString::fromLatin1(kTimeBoundText);
    {
        // Within 300 ms, the fetch to the stalled listener is cut by the bound even though its own
        // total is 20 s.
        const TFetchTimeBound within(300ms);
        // CutAFetch is false before any fetch has been cut under the bound.
        EXPECT_FALSE(TFetchTimeBound::CutAFetch());
        const FetchResult cut =
            Fetch(QStringLiteral("http://127.0.0.1:%1/x").arg(stalled.port()), "UTF8", options);
        EXPECT_FALSE(cut.ok);
        // The cut fetch's text starts with kTimeBoundText and may say more. A fetch started after
        // the cut gets exactly kTimeBoundText.
        EXPECT_TRUE(cut.errText.startsWith(bound)) << cut.errText.toStdString();
        const FetchResult refused = Fetch(url(QStringLiteral("/q")), "UTF8", options);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.errText, bound);
        EXPECT_TRUE(TFetchTimeBound::CutAFetch());
    }
    // options still carry a 20 s total, so this success shows that the scoped bound alone caused
    // the earlier failures.
    const FetchResult after = Fetch(url(QStringLiteral("/q")), "UTF8", options);
    EXPECT_TRUE(after.ok) << after.errText.toStdString();
    EXPECT_EQ(after.text, QStringLiteral("quote"));
}
