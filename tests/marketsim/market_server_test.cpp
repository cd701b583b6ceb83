/*
 * Drives the simulated market HTTP server end to end and checks its replies against the forms the
 * decoder reads from the live service. Each fixture test sends a request through the client of
 * SimServerFixture. Quote replies are GBK text that the test cuts into statements and fields with
 * the decoder's own routines. List replies are JSON wrapped in a caller-named callback. The model
 * runs at a fixed test wall clock, so the timestamps under test are constant. Further tests cover
 * the server's start and stop cycle, its loopback-only binding and the model's daily suspensions.
 */
#include "SimTestSupport.h"
#include "core/util/TextRoutines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString Gbk(const std::string& bytes) {
    // Quote replies are GBK-encoded bytes, so a body must be decoded before any Chinese name in it
    // can be compared.
    return QStringDecoder("GBK").decode(QByteArray::fromStdString(bytes));
}

// The statements of a quote reply, read as the decoder reads them.
QStringList Statements(QString reply) {
    // NextToken moves each ';'-ended piece of the reply into s. The loop stops at the first empty
    // token, so a trailing ';' adds no empty statement.
    QStringList out;
    for (QString s; NextToken(reply, QLatin1Char(';'), s), !s.isEmpty();)
        out << s;
    return out;
}

// Lets tests pass plain C-string delimiters to GetBetween.
QString Between(const QString& text, const char* left, const char* right) {
    return GetBetween(text, QLatin1String(left), QLatin1String(right));
}

// Unwraps a body of the form cb(...); after checking both ends. A body that is not a JSON object
// yields an empty object, and the field checks that follow then fail.
QJsonObject CallbackJson(const std::string& body, const QString& cb) {
    const QString text = QString::fromStdString(body);
    EXPECT_TRUE(text.startsWith(cb + QLatin1Char('('))) << body.substr(0, 80);
    EXPECT_TRUE(text.endsWith(QLatin1String(");")));
    // The first '(' ends the callback name, and chopped(2) drops the closing ");".
    const QString json = text.mid(text.indexOf(QLatin1Char('(')) + 1).chopped(2);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Returns whether a blocking TCP connect to address:port succeeds. A refused connection gives
// false, and the socket is closed either way.
bool Connects(const char* address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return ok;
}

// Each test gets its own SimServerFixture with a started server and a client bound to it; the
// empty body only joins that fixture to gtest.
class MarketServer : public ::testing::Test, public SimServerFixture {};

} // namespace

TEST_F(MarketServer, QuoteStatementsLookLikeTheLiveService) {
    ASSERT_TRUE(server.isRunning());
    // Three traded securities and two indexes; the cases table below marks the indexes with trades
    // false.
    auto res = client->Get("/q=sh600000,sz000001,sz300750,sh000001,sz399001,");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=GBK");
    const QStringList statements = Statements(Gbk(res->body));
    ASSERT_EQ(statements.size(), 5);
    struct Case {
        const char* head;
        const char* market;
        const char* name;
        bool trades;
    } const cases[] = {{"v_sh600000=", "1", "浦发银行", true},
                       {"v_sz000001=", "51", "平安银行", true},
                       {"v_sz300750=", "51", "宁德时代", true},
                       {"v_sh000001=", "1", "上证指数", false},
                       {"v_sz399001=", "51", "深证成指", false}};
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(statements[i].startsWith(QLatin1String(c.head))) << statements[i].left(20).toStdString();
        // mid(2, 8) skips the "v_" prefix, so "v_sh600000=" gives "sh600000", the id by which the
        // decoder files the statement.
        EXPECT_EQ(statements[i].mid(2, 8), QLatin1String(c.head).mid(2, 8)) << "the decoder's identifier";
        const QStringList f = StatementFields(statements[i]);
        EXPECT_EQ(f.size(), 88);
        EXPECT_EQ(f[0], QLatin1String(c.market));
        EXPECT_EQ(f[1], QString::fromUtf8(c.name));
        // Field 30 is the server's timestamp, fixed by the test clock.
        EXPECT_EQ(f[30], QLatin1String("20261215132517"));
        EXPECT_GT(f[3].toDouble(), 0);
        // price/volume/amount, then volume in lots and amount in 10,000 yuan
        const QStringList pva = f[35].split(QLatin1Char('/'));
        // Field 35 joins price, volume and amount with '/'. Field 36 must repeat the volume, and
        // field 37 the amount in units of 10,000, rounded: an amount of 12345678 gives 1234.5678,
        // which rounds to 1235.
        ASSERT_EQ(pva.size(), 3);
        EXPECT_EQ(pva[0], f[3]);
        EXPECT_EQ(pva[1], f[36]);
        EXPECT_EQ(std::llround(pva[2].toDouble() / 1e4), f[37].toLongLong());
        // Field 32 is the percentage change from field 4: a price of 10.50 against 10.00 gives
        // 5.00. The 0.006 tolerance covers the field's two-decimal rounding.
        EXPECT_NEAR(f[32].toDouble(), (f[3].toDouble() / f[4].toDouble() - 1) * 100, 0.006);
        // Indexes carry no trade list, so field 29 is empty and the trade checks below are skipped
        // for them.
        if (!c.trades) {
            EXPECT_TRUE(f[29].isEmpty());
            continue;
        }
        // Field 47 must be no lower than the price and at most 21% above field 4.
        EXPECT_LE(f[47].toDouble(), f[4].toDouble() * 1.21);
        EXPECT_GE(f[47].toDouble(), f[3].toDouble());
        // Field 29 holds the six latest trades joined by '|'. Each trade has six '/'-separated
        // parts, with an eight-character time first and a B or S side fourth.
        const QStringList trades = f[29].split(QLatin1Char('|'));
        ASSERT_EQ(trades.size(), 6);
        for (const QString& t : trades) {
            const QStringList parts = t.split(QLatin1Char('/'));
            ASSERT_EQ(parts.size(), 6) << t.toStdString();
            EXPECT_EQ(parts[0].size(), 8);
            EXPECT_TRUE(parts[3] == QLatin1String("B") || parts[3] == QLatin1String("S"));
        }
        // The server clock stands at 13:25:17, so the trade two seconds earlier must lead the
        // list.
        EXPECT_EQ(trades[0].left(8), QLatin1String("13:25:15")) << "newest trade first";
    }
}

TEST_F(MarketServer, UnknownIdsGetTheShortStatement) {
    // sh600519 is known to the model and the other two ids are not. Each unknown id answers a
    // placeholder statement in its own place, so positions still line up with the request.
    const QStringList statements = Statements(Gbk(get("/q=sz999999,sh600519,hk00700,")));
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0], QLatin1String("v_pv_none_match=\"1\""));
    // The placeholder is far shorter than the 88-field statement of a known security.
    EXPECT_LT(StatementFields(statements[0]).size(), 50);
    EXPECT_TRUE(statements[1].startsWith(QLatin1String("v_sh600519=")));
    EXPECT_EQ(statements[2], QLatin1String("v_pv_none_match=\"1\""));
}

TEST_F(MarketServer, MarketStatGivesTheServerDateTime) {
    const QString reply = Gbk(get("/q=marketStat,stdunixtime"));
    // The quoted value of the marketStat statement starts with the server's date and time, ahead
    // of the first '|'.
    EXPECT_EQ(Between(reply, "\"", "|").left(19), QLatin1String("2026-12-15 13:25:17"));
    EXPECT_TRUE(reply.contains(QLatin1String("v_stdunixtime=\"")));
}

TEST_F(MarketServer, FuturesReplyCutsAsTheDecoderCutsIt) {
    // The requested id carries one more digit than the contract code; the quote names the contract
    // without it.
    const std::string body = get("/em_futures2010numericapplication/index.aspx?type=f&id=IF26121");
    QString rest = QString::fromStdString(body);
    // The first quoted string is the comma-separated quote; the checks below read fields up to
    // index 27.
    const QStringList quote = Between(rest, "\"", "\"").split(QLatin1Char(','));
    ASSERT_GE(quote.size(), 28);
    EXPECT_EQ(quote[0], QLatin1String("IF2612"));
    EXPECT_EQ(quote[1], QString::fromUtf8("沪深2612"));
    EXPECT_EQ(quote[27], QLatin1String("20261215132517"));
    // Field 18 is written with a '%' sign, and fields 6 and 7 bound field 5 from above and below.
    EXPECT_TRUE(quote[18].endsWith(QLatin1Char('%')));
    EXPECT_GT(quote[5].toDouble(), 1000);
    EXPECT_GE(quote[6].toDouble(), quote[5].toDouble());
    EXPECT_LE(quote[7].toDouble(), quote[5].toDouble());
    // Field 9 must equal the sum of fields 21 and 22.
    EXPECT_EQ(quote[9].toLongLong(), quote[21].toLongLong() + quote[22].toLongLong());

    const QString word = QStringLiteral("extendedFutures");
    // Skipping the word and the one character after it leaves the order book as the next quoted
    // string.
    rest = rest.mid(rest.indexOf(word) + word.size() + 1);
    const QStringList book = Between(rest, "\"", "\"").split(QLatin1Char('|'));
    // indexOf finds the "," between the book and the trades, and +2 lands on the trades' opening
    // quote, so the next Between reads the trades.
    rest = rest.mid(rest.indexOf(QLatin1String("\",\"")) + 2);
    const QStringList trades = Between(rest, "\"", "\"").split(QLatin1Char('|'));
    ASSERT_EQ(book.size(), 2);
    // Each book side starts with its price; the best sell must sit exactly 0.2 above the best buy.
    const double sell1 = book[0].split(QLatin1Char(','))[0].toDouble();
    const double buy1 = book[1].split(QLatin1Char(','))[0].toDouble();
    EXPECT_NEAR(sell1 - buy1, 0.2, 1e-9);
    ASSERT_EQ(trades.size(), 6);
    for (const QString& t : trades)
        EXPECT_EQ(t.split(QLatin1Char(',')).size(), 4) << t.toStdString();

    // Asked for without the extra digit, each contract still answers with its own code at the head
    // of the quote.
    for (const char* id : {"IF2612", "IM2703"})
        EXPECT_EQ(Between(QString::fromStdString(get(
                              std::string("/em_futures2010numericapplication/index.aspx?type=f&id=") + id)),
                          "\"", ",")
                      .left(6),
                  QLatin1String(id));
    // An id with no contract in the model answers an empty quote string rather than an error
    // status.
    const QString expired =
        QString::fromStdString(get("/em_futures2010numericapplication/index.aspx?type=f&id=IF20121"));
    EXPECT_TRUE(Between(expired, "\"", "\"").isEmpty()) << expired.toStdString();
}

TEST_F(MarketServer, HongKongItemsCarryTheBookInField34) {
    // A jQuery-style callback name, which must come back verbatim in front of the opening array.
    const std::string cb = "jQuery.jQuery1234567890123456_1234567890123";
    const QString reply = QString::fromStdString(get("/EM_Finance2014NumericApplication/JS.aspx?cb=" + cb +
                                                     "&type=CT&cmd=007005,999995,099885,&sty=FDPHKL2B"));
    ASSERT_TRUE(reply.startsWith(QString::fromStdString(cb) + QLatin1String("([\"")))
        << reply.left(80).toStdString();
    QString rest = reply;
    QStringList items;
    // CutBetween moves each quoted string out of rest into item until none is left. Three codes
    // are asked for, and only two items come back.
    for (QString item; CutBetween(rest, QStringLiteral("\""), QStringLiteral("\""), item), !item.isEmpty();)
        items << item;
    ASSERT_EQ(items.size(), 2);
    const char* codes[] = {"00700", "09988"};
    for (int i = 0; i < 2; ++i) {
        const QStringList f = items[i].split(QLatin1Char(','));
        ASSERT_GE(f.size(), 35);
        EXPECT_EQ(f[1], QLatin1String(codes[i]));
        EXPECT_EQ(f[27], QLatin1String("20261215132517"));
        const QStringList groups = f[34].split(QLatin1Char('|'));
        ASSERT_GE(groups.size(), 16);
        for (const QString& g : groups)
            EXPECT_GE(g.split(QLatin1Char('~')).size(), 2) << g.toStdString();
        // sell 1 (group 9) sits one tick above buy 1 (group 12); group 11 repeats both
        const double sell1 = groups[9].section(QLatin1Char('~'), 0, 0).toDouble();
        const double buy1 = groups[12].section(QLatin1Char('~'), 0, 0).toDouble();
        EXPECT_GT(sell1, buy1);
        // Group 11 starts with the sell-1 price, then '~', then the buy-1 price.
        EXPECT_EQ(groups[11].section(QLatin1Char('~'), 0, 1), groups[9].section(QLatin1Char('~'), 0, 0) +
                                                                  QLatin1Char('~') +
                                                                  groups[12].section(QLatin1Char('~'), 0, 0));
        // Prices spread outward from the best pair: group 5 lies above sell 1 and group 10 below
        // buy 1.
        EXPECT_GT(groups[5].section(QLatin1Char('~'), 0, 0).toDouble(), sell1) << "group 5 is sell 5";
        EXPECT_LT(groups[10].section(QLatin1Char('~'), 0, 0).toDouble(), buy1) << "group 10 is buy 5";
    }
}

TEST_F(MarketServer, ListServiceAnswersOutsideIndexesSectorsAndMarginList) {
    const std::string cb = "jQuery1124012345678901234567_1234567890123";
    // Of the three outside indexes requested, NOPE is unknown and is dropped, so two rows and a
    // total of 2 come back.
    const QJsonObject outside =
        CallbackJson(get("/api/qt/clist/get?cb=" + cb +
                         "&pn=1&pz=21&po=1&np=1&fltt=2&invt=2&fs=i:100.HSI,i:100.N225,i:100.NOPE"),
                     QString::fromStdString(cb));
    const QJsonArray rows = outside[QLatin1String("data")][QLatin1String("diff")].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(outside[QLatin1String("data")][QLatin1String("total")].toInt(), 2);
    EXPECT_EQ(rows[0][QLatin1String("f12")].toString(), QLatin1String("HSI"));
    EXPECT_EQ(rows[0][QLatin1String("f13")].toInt(), 100);
    EXPECT_EQ(rows[1][QLatin1String("f14")].toString(), QString::fromUtf8("日经225"));
    // The price and change fields of a row come as JSON numbers, not strings.
    for (const char* key : {"f2", "f3", "f4", "f5", "f15", "f16", "f17", "f18"})
        EXPECT_TRUE(rows[0][QLatin1String(key)].isDouble()) << key;

    // The fields are requested in upper case yet read back in lower case, and po=1 with fid=f3
    // asks for the largest rise first.
    for (const char* bk : {"BK0815", "BK0816", "BK0817"}) {
        const QJsonObject sector =
            CallbackJson(get("/api/qt/clist/get?cb=cb1&pn=1&pz=1000&po=1&np=1&fltt=2&invt=2&fid=f3&fs=b:" +
                             std::string(bk) + "+f:!50&fields=F2,F13,F12,F14,F18,F3,F8"),
                         QStringLiteral("cb1"));
        const QJsonValue data = sector[QLatin1String("data")];
        if (data.isNull())
            continue; // an empty sector answers null, as the live service
        const QJsonArray members = data[QLatin1String("diff")].toArray();
        // Starting above any real value lets the first member pass; after that, each f3 must not
        // exceed the one before it.
        double last = 1e9;
        for (const QJsonValue& m : members) {
            // Each member carries exactly the seven requested fields.
            EXPECT_EQ(m.toObject().keys().size(), 7);
            EXPECT_LE(m[QLatin1String("f3")].toDouble(), last) << bk << ": largest rise first";
            last = m[QLatin1String("f3")].toDouble();
            const int market = m[QLatin1String("f13")].toInt();
            EXPECT_TRUE(market == 0 || market == 1);
        }
    }
    // QJsonObject returns its keys sorted, so asking for F13,F12 must give exactly f12 and f13,
    // whatever the order of the request.
    const QJsonObject margin = CallbackJson(
        get("/api/qt/clist/get?cb=m&pn=1&pz=6000&po=1&np=1&fid=f3&fs=b:BK0596+f:!50&fields=F13,F12"),
        QStringLiteral("m"));
    const QJsonArray members = margin[QLatin1String("data")][QLatin1String("diff")].toArray();
    EXPECT_GE(members.size(), 250);
    EXPECT_EQ(members[0].toObject().keys(), (QStringList{"f12", "f13"}));
}

TEST_F(MarketServer, ListServicePagesAndHonoursPageSize) {
    const QJsonObject page = CallbackJson(
        get("/api/qt/clist/get?cb=p&pn=2&pz=100&np=1&fs=b:BK0596&fields=f12"), QStringLiteral("p"));
    // A full second page of 100 rows means the sector has more than 200 members.
    EXPECT_EQ(page[QLatin1String("data")][QLatin1String("diff")].toArray().size(), 100);
    // Without np=1 the rows come as an object keyed by position.
    const QJsonObject keyed =
        CallbackJson(get("/api/qt/clist/get?cb=k&pz=3&fs=i:100.HSI,i:100.DJIA"), QStringLiteral("k"));
    // The keys run "0", "1" and so on, so the key "1" shows that both indexes are present.
    EXPECT_TRUE(keyed[QLatin1String("data")][QLatin1String("diff")].toObject().contains(QLatin1String("1")));
    // An unknown sector answers with data null, as an empty sector does.
    const QJsonObject none = CallbackJson(get("/api/qt/clist/get?cb=n&fs=b:BK9999"), QStringLiteral("n"));
    EXPECT_TRUE(none[QLatin1String("data")].isNull());
}

TEST_F(MarketServer, CallbackNamesCannotInjectScript) {
    const std::string body = get("/api/qt/clist/get?cb=x%3Balert(1)%3C%2Fscript%3E&np=1&fs=i:100.HSI");
    // The decoded cb "x;alert(1)</script>" keeps only its letters and digits, leaving
    // xalert1script in front of the JSON.
    EXPECT_EQ(body.substr(0, 20), "xalert1script({\"rc\":") << body.substr(0, 40);
}

TEST_F(MarketServer, UnknownPathsAreNotFound) {
    // The bare root, a prefix of the quote path, a prefix of the list path and an unrelated file
    // all miss every route.
    for (const char* path : {"/", "/q", "/api/qt/clist", "/favicon.ico"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(MarketServer, ListensOnLoopbackAddressOneOnly) {
    EXPECT_TRUE(server.baseUrl().startsWith(QLatin1String("http://127.0.0.1:")));
    EXPECT_TRUE(Connects("127.0.0.1", server.port()));
    EXPECT_FALSE(Connects("127.0.0.2", server.port()));
}

// Runs without the fixture so the test controls start, stop and restart itself.
TEST(MarketServerLife, StopsAndStartsAgainCleanly) {
    MarketSimServer server(ModelAt(TestWallClock()));
    ASSERT_TRUE(server.start());
    // A second start on a running server must fail.
    EXPECT_FALSE(server.start()) << "already running";
    const int port = server.port();
    {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        ASSERT_TRUE(c.Get("/q=sh600000,"));
        // stop must return even while this client still holds a kept-alive connection; the client
        // is destroyed only afterwards.
        server.stop(); // with a kept-alive connection open
    }
    // After stop the port reads 0 and nothing accepts on the old port.
    EXPECT_EQ(server.port(), 0);
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(Connects("127.0.0.1", port));
    server.stop(); // twice is harmless
    // The released port must be free to bind again at once.
    ASSERT_TRUE(server.start(port)) << "the same port binds again";
    httplib::Client c("127.0.0.1", server.port());
    auto res = c.Get("/q=sh600000,");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // and the destructor stops a running server
}

// Field by field, a simulated statement has the shape of the live service's statement for the same security.
TEST_F(MarketServer, StatementsHaveTheShapeOfTheLiveOnes) {
    // A captured reply from the live service, read the same way as a simulated one.
    const QStringList live =
        Statements(QStringDecoder("GBK").decode(ReadFixture(QStringLiteral("quote-reply-real-sz.gbk"))));
    ASSERT_FALSE(live.isEmpty());
    ASSERT_TRUE(live[0].startsWith(QLatin1String("v_sz000001=")));
    const QStringList real = StatementFields(live[0]);
    const QStringList sim = StatementFields(Statements(Gbk(get("/q=sz000001,")))[0]);
    ASSERT_EQ(sim.size(), real.size());
    // Classifies a field as empty, numeric or text, so the values may differ as long as the kinds
    // agree.
    const auto shape = [](const QString& field) {
        bool number = false;
        field.toDouble(&number);
        return field.isEmpty() ? 'e' : number ? 'n' : 't';
    };
    for (int i = 0; i < real.size(); ++i) {
        if (i == 29 || i == 35) // trades are empty after the close; 35 is price/volume/amount
            continue;
        EXPECT_EQ(shape(sim[i]), shape(real[i]))
            << "field " << i << ": " << sim[i].toStdString() << " vs " << real[i].toStdString();
    }
}

// The forms the live service uses for the STAR Market, for suspended and for
// delisted securities.
TEST_F(MarketServer, StarSuspendedAndDelistedLinesAsTheLiveServiceWritesThem) {
    // A STAR Market share, a main-board share, a security with no trade today and a delisted one,
    // in that order.
    const QStringList statements = Statements(Gbk(get("/q=sh688981,sh600000,sz000003,sz000004,")));
    ASSERT_EQ(statements.size(), 4);
    // Amount / volume is the average price: per share on STAR lines, per lot elsewhere.
    for (int i : {0, 1}) {
        const QStringList f = StatementFields(statements[i]);
        // Field 36 counts shares on the STAR line and lots of 100 elsewhere: 1000 lots with an
        // amount of 1,020,000 gives 100,000 shares at 10.20 each.
        const double shares = f[36].toDouble() * (i == 0 ? 1 : 100);
        ASSERT_GT(shares, 0) << i;
        // The average must fall between field 34 and field 33, with one cent of slack for
        // rounding.
        const double average = f[35].section(QLatin1Char('/'), 2, 2).toDouble() / shares;
        EXPECT_GE(average, f[34].toDouble() - 0.01) << i;
        EXPECT_LE(average, f[33].toDouble() + 0.01) << i;
        EXPECT_EQ(f[35].section(QLatin1Char('/'), 1, 1), f[36]) << i;
        // Field 6 repeats the volume held in field 36.
        EXPECT_EQ(f[6], f[36]) << i;
    }
    const QStringList star = StatementFields(statements[0]);
    // Fields 7 and 8 split field 6 between them.
    EXPECT_EQ(star[7].toLongLong() + star[8].toLongLong(), star[6].toLongLong()) << "shares add up";
    // No trade today: price is the previous close, 0.00 open, high and low, -1 limits.
    const QStringList pt = StatementFields(statements[2]);
    EXPECT_EQ(pt[3], pt[4]);
    for (int k : {5, 33, 34})
        EXPECT_EQ(pt[k], QLatin1String("0.00")) << k;
    EXPECT_EQ(pt[36], QLatin1String("0"));
    EXPECT_EQ(pt[40], QLatin1String("D"));
    EXPECT_EQ(pt[47], QLatin1String("-1"));
    EXPECT_EQ(pt[48], QLatin1String("-1"));
    // The stamp stays a full 14-character timestamp even without a trade.
    EXPECT_EQ(pt[30].size(), 14);
    // Delisted: the same line with its stamp and every later field four places on.
    const QStringList gone = StatementFields(statements[3]);
    // Field 30 becomes 0, and the stamp moves to field 34.
    EXPECT_EQ(gone.size(), pt.size() + 4);
    EXPECT_EQ(gone[1], QStringLiteral("国华退"));
    EXPECT_EQ(gone[30], QLatin1String("0"));
    EXPECT_EQ(gone[34], pt[30]);
    // Old field 35 moves to 39, holding the price with zero volume and zero amount; the upper
    // limit moves from 47 to 51.
    EXPECT_EQ(gone[39], gone[3] + QLatin1String("/0/0"));
    EXPECT_EQ(gone[51], QLatin1String("-1"));
}

// Each trading day a few securities do not trade: no price of their own, no
// volume, no trades, and the close of the day before kept.
TEST(SuspendedDays, AFewSecuritiesEachDayAndTheirDayHoldsStill) {
    // Five consecutive days from the test clock, each with its own model.
    for (int d = 0; d < 5; ++d) {
        const QDateTime wall = TestWallClock().addDays(d);
        const auto model = ModelAt(wall);
        const MarketSnapshot snap = model->snapshot();
        // The next day's model shows whether the suspension held and which close was kept.
        const auto tomorrow = ModelAt(wall.addDays(1)); // the simulated market trades every day
        const MarketSnapshot next = tomorrow->snapshot();
        int paused = 0;
        for (const marketsim::SimSecurity& s : model->securities()) {
            if (!s.mayPause)
                continue;
            const SimQuote q = snap.quote(s);
            if (!q.suspended)
                continue;
            ++paused;
            EXPECT_EQ(q.price, q.prevClose) << s.id.toStdString();
            EXPECT_EQ(q.volume, 0) << s.id.toStdString();
            EXPECT_TRUE(snap.trades(s, 6).empty()) << s.id.toStdString();
            // When the next day trades, its previous close must still equal this day's previous
            // close, because a day without trades sets no new close.
            if (!next.quote(s).suspended) {
                EXPECT_EQ(next.quote(s).prevClose, q.prevClose) << s.id.toStdString();
            }
        }
        // On each day at least one and at most 20 of the pausable securities are suspended.
        EXPECT_GE(paused, 1) << wall.toString().toStdString();
        EXPECT_LE(paused, 20) << wall.toString().toStdString();
    }
}

TEST_F(MarketServer, ListRowsOfSuspendedSecuritiesCarryDashesAndSortLast) {
    // Both sort directions are checked, so dashed rows must come last whichever way f3 sorts.
    for (const char* po : {"1", "0"}) {
        const QJsonObject reply =
            CallbackJson(get(std::string("/api/qt/clist/get?cb=cb&pn=1&pz=6000&po=") + po +
                             "&np=1&fltt=2&invt=2&fid=f3&fs=m:0+t:6,m:0+t:80,m:1+t:2,m:1+t:23&fields=f2,f3,"
                             "f4,f5,f6,f12,f18"),
                         QStringLiteral("cb"));
        const QJsonArray rows = reply[QLatin1String("data")][QLatin1String("diff")].toArray();
        // The four filters together return more than 3000 rows.
        ASSERT_GT(rows.size(), 3000);
        int dashes = 0;
        for (const QJsonValue& row : rows) {
            // A suspended row carries the string "-" in f3 instead of a number.
            const bool dash = row[QLatin1String("f3")].toString() == QLatin1String("-");
            if (dash) {
                ++dashes;
                for (const char* f : {"f2", "f4", "f5", "f6"})
                    EXPECT_EQ(row[QLatin1String(f)].toString(), QLatin1String("-")) << f;
                // f18 keeps a positive number even on a dashed row.
                EXPECT_GT(row[QLatin1String("f18")].toDouble(), 0);
            } else {
                // Once a dashed row has appeared, no numeric row may follow it.
                EXPECT_EQ(dashes, 0) << "a suspended row before a real one, po=" << po;
            }
        }
        EXPECT_GE(dashes, 2) << "PT金田A, 国华退 and the day's suspensions";
    }
}
