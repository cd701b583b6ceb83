/*
 * Runs a simulated market server and meets each of its injected faults through the program's own
 * web fetch. The fault injector is driven over HTTP at the /_faults path of the same server:
 * "?set=a,b" chooses the faults, an empty "?set=" clears them, and a bare request echoes the
 * current list. SetUp must finish first, because it starts the server and waits out the model's
 * slow first snapshot. Only after that does each Fetch run under the short limits that let stalls
 * and trickles end quickly.
 */
#include "core/net/WebFetch.h"
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketSimServer.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

// Each fault is met through the program's own web fetch, the way the ticker
// meets it, with short limits so that stalls and trickles end quickly.

namespace {

using namespace std::chrono_literals;

// The path of six quote ids, appended to the server's base URL for every quote request.
const QString kIds = QStringLiteral("/q=sh600000,sz000001,sh600030,sz000002,sh601318,sz300750");

struct Fetched {
    bool ok = false;
    QString text;
    QString errText;
};

// Sets both a total time limit and a 4 MiB body cap. The size message that the oversized case
// looks for comes from the fetch enforcing that cap. DoGetUrl reports through its reference
// arguments, which land in the returned Fetched.
Fetched Fetch(const QString& url, std::chrono::milliseconds limit = 1500ms) {
    FetchOptions options;
    options.limits.total = limit;
    options.limits.maxBodyBytes = 4 * 1024 * 1024;
    Fetched r;
    DoGetUrl(url, QStringLiteral("936"), options, r.ok, r.text, r.errText);
    return r;
}

class FaultInjectorTest : public ::testing::Test {
protected:
    // A fatal assert here stops the test body, so no case runs against a server that failed to
    // start or never answered.
    void SetUp() override {
        ASSERT_TRUE(FServer.start(0));
        // The model's first snapshot takes a while; the short limits are for the faults alone.
        ASSERT_TRUE(Fetch(FServer.baseUrl() + kIds, 60s).ok);
    }
    Fetched control(const QString& query) {
        return Fetch(FServer.baseUrl() + QStringLiteral("/_faults") + query);
    }
    Fetched quotes() { return Fetch(FServer.baseUrl() + kIds); }

    MarketSimServer FServer;
};

// Each case sets one fault, checks that the control path echoes its name back, then fetches the
// quotes once. The predicate is applied to the text when the fetch succeeds and to the error text
// when it fails. The stall and trickle cases rely on the 1.5 s default limit of Fetch to produce
// "timed out".
TEST_F(FaultInjectorTest, EachFaultLooksAsABrokenHostDoes) {
    struct Case {
        const char* fault;
        bool ok;
        std::function<bool(const QString&)> looksRight; // on the text when ok, else on the error text
    };
    const auto contains = [](const char* part) {
        return [part](const QString& s) { return s.contains(QLatin1String(part), Qt::CaseInsensitive); };
    };
    const Case cases[] = {
        {"error", false,
         [](const QString& e) { return e.startsWith(QLatin1String("HTTP/1.1 500")) && e.size() < 500; }},
        {"garbage", true, [](const QString& t) { return !t.contains(QLatin1String("v_sh600000")); }},
        {"truncate", false, contains("transfer closed")},
        {"stall", false, contains("timed out")},
        {"trickle", false, contains("timed out")},
        {"reset", false, [](const QString& e) { return !e.isEmpty(); }},
        {"oversized", false, contains("Reply larger than")},
        {"badfields", true,
         [](const QString& t) {
             // Besides the non-numeric fields, one statement must have exactly three fields (two
             // tildes inside its quotes), which is a short record.
             return t.contains(QLatin1String("~abc~")) && t.contains(QLatin1String("~NaN~")) &&
                    t.contains(QLatin1String("~1e308~inf~")) &&
                    t.contains(QRegularExpression(QStringLiteral("v_\\w+=\"[^~\"]*~[^~\"]*~[^~\"]*\"")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(control(QStringLiteral("?set=") + QLatin1String(c.fault)).text.trimmed(),
                  QLatin1String(c.fault));
        const Fetched r = quotes();
        EXPECT_EQ(r.ok, c.ok) << r.errText.toStdString();
        EXPECT_TRUE(c.looksRight(r.ok ? r.text : r.errText))
            << (r.ok ? r.text : r.errText).left(400).toStdString();
    }
    // An empty list clears every fault, so the quotes afterwards must be a normal reply again.
    ASSERT_TRUE(control(QStringLiteral("?set=")).ok);
    const Fetched healthy = quotes();
    EXPECT_TRUE(healthy.ok) << healthy.errText.toStdString();
    EXPECT_TRUE(healthy.text.startsWith(QLatin1String("v_sh600000=\"")))
        << healthy.text.left(80).toStdString();
}

// A list holding an unknown name is refused as a whole, so the valid "error" is not kept either. A
// list of two faults then alternates per request: error, garbage, error.
TEST_F(FaultInjectorTest, SeveralFaultsTakeTurnsAndUnknownNamesAreRefused) {
    const Fetched refused = control(QStringLiteral("?set=error,meltdown"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.errText.contains(QLatin1String("meltdown"))) << refused.errText.toStdString();
    EXPECT_TRUE(FServer.faults().faults().isEmpty());

    ASSERT_TRUE(control(QStringLiteral("?set=error,garbage")).ok);
    EXPECT_EQ(control({}).text.trimmed(), QStringLiteral("error,garbage"));
    const Fetched first = quotes();
    const Fetched second = quotes();
    const Fetched third = quotes();
    EXPECT_TRUE(first.errText.startsWith(QLatin1String("HTTP/1.1 500"))) << first.errText.toStdString();
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(third.errText.startsWith(QLatin1String("HTTP/1.1 500")));
}

} // namespace
