/*
 * Runs the simulated market as an HTTP server on the loopback address. start binds a port,
 * launches one listener thread and sends every request through a single pre-routing handler; stop
 * tears all of it down. The handler first lets the fault injector answer its own control requests.
 * Dispatch then takes one snapshot of the shared model and walks a fixed chain of path tests,
 * handing each match to a reply builder. Last, the injector may alter the finished response. start
 * and stop are serialized by the mutex in Impl.
 */
#include "marketsim/MarketSimServer.h"

#include "marketsim/BoardService.h"
#include "marketsim/FaultInjector.h"
#include "marketsim/FuturesService.h"
#include "marketsim/HongKongService.h"
#include "marketsim/KLineService.h"
#include "marketsim/ListService.h"
#include "marketsim/ListingsService.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MinuteService.h"
#include "marketsim/MovementService.h"
#include "marketsim/OverviewService.h"
#include "marketsim/QuoteService.h"
#include "marketsim/ScreenService.h"
#include "marketsim/SearchService.h"
#include "marketsim/SurveyService.h"
#include "marketsim/TradeDetailService.h"

#include <chrono>
#include <httplib.h>
#include <mutex>
#include <thread>

using namespace marketsim;

namespace {

// Used both for binding and for baseUrl, so the server is reachable only from the same machine.
const char* const kLoopback = "127.0.0.1";
// Content type shared by every reply that is sent as a script.
const char* const kScriptType = "application/javascript; charset=utf-8";

// An absent key gives an empty string.
QString Param(const httplib::Request& req, const char* key) {
    return QString::fromStdString(req.get_param_value(key));
}

// Surrounding whitespace is ignored, and an empty, non-numeric or out-of-range value falls back to
// def. For example, po=" 2 " gives 2 and po=abc gives the default.
int IntParam(const httplib::Request& req, const char* key, int def) {
    bool ok = false;
    const int v = Param(req, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

// The callback name is written back into a script; only a plain dotted
// script name is echoed, so a query cannot inject text into the reply.
QString SafeCallback(const QString& cb) {
    QString out;
    for (QChar c : cb) {
        // Characters are filtered one by one instead of rejecting the whole name, so cb=jQuery<x>1
        // becomes jQueryx1.
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '_' || u == '.' || u == '$';
        if (plain)
            out.append(c);
    }
    // The result is capped at 128 characters, and an input with no allowed character gives an
    // empty name.
    return out.left(128);
}

// Collects the list service's filter and paging parameters; po, pn and pz default to 1, 1 and 20
// when absent or not numbers.
ListQuery ListQueryOf(const httplib::Request& req) {
    ListQuery q;
    q.callback = SafeCallback(Param(req, "cb"));
    q.fs = Param(req, "fs");
    q.fields = Param(req, "fields");
    q.fid = Param(req, "fid");
    q.po = IntParam(req, "po", 1);
    q.pn = IntParam(req, "pn", 1);
    q.pz = IntParam(req, "pz", 20);
    // Only the exact value 1, after trimming, turns arrayDiff on; anything else, including an
    // absent np, leaves it off.
    q.arrayDiff = Param(req, "np").trimmed() == QLatin1String("1");
    return q;
}

// Always sets status 200, so the error paths in Dispatch set their status directly instead of
// calling this.
void Reply(httplib::Response& res, const QByteArray& body, const char* type) {
    res.status = 200;
    // Passing the size explicitly keeps the whole body even if it contains zero bytes.
    res.set_content(body.constData(), static_cast<size_t>(body.size()), type);
}

// The minute, five-day, minute-script and bar feeds of the charts.
bool ServeChartFeeds(const MarketModel& model, const MarketSnapshot& snap, const httplib::Request& req,
                     httplib::Response& res) {
    const QString path = QString::fromStdString(req.path);
    // The per-security script path is this prefix, then the id, then .js.
    static const QLatin1StringView kScriptHead("/flashdata/hushen/minute/");
    if (path == QLatin1String("/appstock/app/minute/query"))
        Reply(res, MinuteQueryReply(model, snap, Param(req, "code")), kScriptType);
    else if (path == QLatin1String("/appstock/app/day/query"))
        Reply(res, FiveDayReply(model, snap, Param(req, "code")), kScriptType);
    else if (path == QLatin1String("/appstock/app/fqkline/get"))
        Reply(res, KLineReply(model, snap, SafeCallback(Param(req, "_var")), Param(req, "param")), kScriptType);
    else if (path.startsWith(kScriptHead) && path.endsWith(QLatin1String(".js"))) {
        // The id is what lies between the prefix and the three-character .js. For example,
        // /flashdata/hushen/minute/sh600000.js gives sh600000, since the prefix is 25 characters
        // long.
        const QByteArray script =
            MinuteScriptReply(model, snap, path.mid(kScriptHead.size(), path.size() - kScriptHead.size() - 3));
        // An unknown id gives an empty script, and returning false lets Dispatch fall through to
        // its 404.
        if (script.isEmpty())
            return false;
        Reply(res, script, kScriptType);
    } else
        return false;
    // True means the response is filled and no later route is tried.
    return true;
}

// The overall market view's own feeds (its other four are the chart's,
// the sector list's and the movement feed's).
bool ServeOverviewFeeds(const MarketModel& model, const MarketSnapshot& snap, const httplib::Request& req,
                        httplib::Response& res) {
    const QString path = QString::fromStdString(req.path);
    // These matches are exact and case-sensitive, unlike the lowercased tests in Dispatch.
    if (path == QLatin1String("/api/market_indicator/latest"))
        Reply(res, MarketIndicatorReply(model, snap), "application/json; charset=utf-8");
    else if (path == QLatin1String("/api/qt/ulist.np/get"))
        Reply(res, IndexUlistReply(model, snap, SafeCallback(Param(req, "cb")), Param(req, "secids")),
              kScriptType);
    else if (path == QLatin1String("/api/messages/todayDaPanYiDong"))
        Reply(res, SectorMovesReply(model, snap), "application/json; charset=utf-8");
    else if (path == QLatin1String("/api/qt/kamt/get"))
        Reply(res, NorthboundReply(model, snap, SafeCallback(Param(req, "cb"))), kScriptType);
    else
        return false;
    return true;
}

// The notices page of one A-share, /notices/stock/<code>.html.
bool ServeNotices(const MarketModel& model, const QString& path, httplib::Response& res) {
    // For /notices/stock/600000.html the code passed on is 600000: the prefix and the
    // five-character .html are both cut off.
    static const QLatin1StringView kHead("/notices/stock/");
    if (!path.startsWith(kHead) || !path.endsWith(QLatin1String(".html")))
        return false;
    const QByteArray page = NoticesPage(model, path.mid(kHead.size(), path.size() - kHead.size() - 5));
    // An empty page counts as no match, so Dispatch goes on to its later routes and finally to
    // 404.
    if (page.isEmpty())
        return false;
    Reply(res, page, "text/html; charset=utf-8");
    return true;
}

// Every request is reported as handled, so httplib's own routing is never used, and paths that
// match nothing get their 404 here.
httplib::Server::HandlerResponse Dispatch(const MarketModel& model, const httplib::Request& req,
                                          httplib::Response& res) {
    // Only GET and HEAD are served; any other method gets 405 with no body, before a snapshot is
    // taken.
    if (req.method != "GET" && req.method != "HEAD") {
        res.status = 405;
        return httplib::Server::HandlerResponse::Handled;
    }
    const QString path = QString::fromStdString(req.path);
    // Some routes compare this lowercased path, so a mixed-case request such as
    // /EM_Finance2014NumericApplication/JS.aspx still matches; the others need the exact case.
    const QString lower = path.toLower();
    // One snapshot per request, taken before routing, so every part of a reply sees the same
    // minute.
    const MarketSnapshot snap = model.snapshot();
    // The ids follow /q= directly in the path: /q=sh600000,sz000001 passes sh600000,sz000001.
    if (path.startsWith(QLatin1String("/q=")))
        Reply(res, QuoteReply(model, snap, path.mid(3)), "text/html; charset=GBK");
    else if (const auto survey =
                 SurveyReply(model, snap, path, [&req](const char* key) { return Param(req, key); }))
        Reply(res, survey->body, survey->type);
    else if (lower == QLatin1String("/em_futures2010numericapplication/index.aspx"))
        Reply(res, FuturesReply(model, snap, Param(req, "id")), kScriptType);
    else if (lower == QLatin1String("/em_finance2014numericapplication/js.aspx") &&
             Param(req, "sty").compare(QLatin1String("FPGBKI"), Qt::CaseInsensitive) == 0)
        Reply(res, BKCacheReply(model, snap, Param(req, "cmd"), Param(req, "sr")), kScriptType);
    else if (lower == QLatin1String("/em_finance2014numericapplication/js.aspx"))
        Reply(res, HongKongReply(model, snap, SafeCallback(Param(req, "cb")), Param(req, "cmd")),
              kScriptType);
    else if (lower == QLatin1String("/api/qt/clist/get"))
        Reply(res, ListReply(model, snap, ListQueryOf(req)), kScriptType);
    else if (lower == QLatin1String("/stock/js.aspx") && Param(req, "type") == QLatin1String("xgq"))
        Reply(res,
              ScreenReply(model, snap, Param(req, "c"), IntParam(req, "p", 1), IntParam(req, "ps", 40),
                          SafeCallback(Param(req, "jn"))),
              kScriptType);
    else if (path == QLatin1String("/ifzqgtimg/appstock/app/HsDealinfo/getMingxi"))
        Reply(res, TradeDetailReply(model, snap, SafeCallback(Param(req, "_callback")), Param(req, "code")),
              kScriptType);
    else if (ServeOverviewFeeds(model, snap, req, res))
        ;
    else if (path == QLatin1String("/getAllStockChanges"))
        Reply(res,
              MovementsReply(model, snap, SafeCallback(Param(req, "cb")), Param(req, "type"),
                             IntParam(req, "pageindex", 0), IntParam(req, "pagesize", 64)),
              kScriptType);
    else if (path == QLatin1String("/cfidata.aspx"))
        Reply(res, ListingsPage(model, IntParam(req, "curpage", 1)), "text/html; charset=utf-8");
    else if (path == QLatin1String("/xuangu/"))
        Reply(res, ScreenerPageGbk(model), "text/html; charset=GBK");
    else if (ServeNotices(model, path, res))
        ;
    else if (path == QLatin1String("/www/js/StockJS.js"))
        Reply(res, StockListScript(model), "application/javascript; charset=GBK");
    else if (path == QLatin1String("/s3/"))
        Reply(res, SuggestReply(model, Param(req, "q")), kScriptType);
    else if (ServeChartFeeds(model, snap, req, res))
        ;
    else {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
    }
    return httplib::Server::HandlerResponse::Handled;
}

} // namespace

// Private state of the server. The model is shared, so the caller can keep using it. The fault
// injector lives here, so the handler's pointer to it stays valid while the server runs.
struct MarketSimServer::Impl {
    std::shared_ptr<const MarketModel> model;
    FaultInjector faults;
    std::mutex lock; // start and stop
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // The port actually bound; 0 while stopped.
    int port = 0;
};

MarketSimServer::MarketSimServer(std::shared_ptr<const MarketModel> model) : FImpl(std::make_unique<Impl>()) {
    // A null model is replaced with one built on the default clock.
    FImpl->model = model ? std::move(model) : std::make_shared<const MarketModel>();
}

MarketSimServer::~MarketSimServer() {
    // Stops first, so the listener thread is joined before Impl and its fault injector are
    // destroyed.
    stop();
}

bool MarketSimServer::start(int port) {
    std::lock_guard<std::mutex> guard(FImpl->lock);
    // A second start while running is refused instead of replacing the server.
    if (FImpl->server)
        return false;
    auto server = std::make_unique<httplib::Server>();
    // An idle kept-alive connection holds stop() until it times out; keep that short.
    server->set_keep_alive_timeout(1);
    // The handler holds its own reference to the model. The injector pointer refers into Impl,
    // which outlives each server because stop joins the thread before the reset.
    std::shared_ptr<const MarketModel> model = FImpl->model;
    FaultInjector* faults = &FImpl->faults;
    server->set_pre_routing_handler([model, faults](const httplib::Request& req, httplib::Response& res) {
        // Control requests for the injector are answered before routing, so the injected faults do
        // not apply to them.
        if (faults->handleControl(req, res))
            return httplib::Server::HandlerResponse::Handled;
        const auto handled = Dispatch(*model, req, res);
        // Faults act on a complete response, including 404 and 405 replies.
        faults->apply(res);
        return handled;
    });
    // Port 0 lets httplib pick a free port and return it; a fixed port gives that port on success
    // and -1 on failure. Either failure leaves bound at or below 0.
    const int bound =
        port == 0 ? server->bind_to_any_port(kLoopback) : (server->bind_to_port(kLoopback, port) ? port : -1);
    // On failure the local server is simply destroyed and Impl is untouched, so start may be
    // called again.
    if (bound <= 0)
        return false;
    httplib::Server* raw = server.get();
    // The thread only runs the accept loop. The raw pointer stays valid because the object moved
    // into Impl is reset only after stop joins this thread.
    FImpl->thread = std::thread([raw] { raw->listen_after_bind(); });
    // stop() only reaches a server that is already listening, so wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // If listening has not begun within ten seconds, the server is stored anyway and start still
    // returns true.
    while (!raw->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FImpl->server = std::move(server);
    FImpl->port = bound;
    return true;
}

void MarketSimServer::stop() {
    std::lock_guard<std::mutex> guard(FImpl->lock);
    if (!FImpl->server)
        return;
    FImpl->faults.release(); // a stalled or trickling reply would hold the stop
    // Makes listen_after_bind return, which ends the thread joined below.
    FImpl->server->stop();
    if (FImpl->thread.joinable())
        FImpl->thread.join();
    // Reset only after the join, so the thread never touches a destroyed server; clearing it lets
    // start succeed again.
    FImpl->server.reset();
    FImpl->port = 0;
}

int MarketSimServer::port() const {
    return FImpl->port;
}

QString MarketSimServer::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(QLatin1String(kLoopback)).arg(port());
}

bool MarketSimServer::isRunning() const {
    // False when stopped, and also when a server is stored but its listener is not running.
    return FImpl->server && FImpl->server->is_running();
}

const MarketModel& MarketSimServer::model() const {
    return *FImpl->model;
}

FaultInjector& MarketSimServer::faults() {
    return FImpl->faults;
}
