#pragma once
// The simulated market's HTTP server. It listens on 127.0.0.1 only and
// serves from its own threads:
//   GET /q=<id>,<id>,...                                     real-time quotes (GBK)
//   GET /em_futures2010numericapplication/index.aspx?id=...  index futures
//   GET /EM_Finance2014NumericApplication/JS.aspx?cb=&cmd=...  Hong Kong quotes
//   GET /EM_Finance2014NumericApplication/JS.aspx?sty=FPGBKI&cmd=C._BKHY  the sector list
//   GET /api/qt/clist/get?cb=&fs=...                         the list service
//   GET /cfidata.aspx?curpage=N...                          new listings (ListingsService.h)
//   GET /api/qt/slist/get, /api/stock_spotlight, JS.aspx?sty=FDCCD, ...  company survey (SurveyService.h)
//   GET /appstock/app/minute/query, /appstock/app/day/query,
//       /flashdata/hushen/minute/<id>.js, /appstock/app/fqkline/get   chart feeds
//   GET /getAllStockChanges?type=...&cb=...&pageindex=&pagesize=  unusual movements
//   GET /_faults[?set=a,b]                                   faults on demand (FaultInjector.h)
// Anything else is 404. Reply formats: QuoteService.h, FuturesService.h,
// HongKongService.h, ListService.h, BoardService.h,
// MovementService.h.

#include <QString>
#include <memory>

class MarketModel;
namespace marketsim {
class FaultInjector;
}

class MarketSimServer {
public:
    // Without a model the server makes its own on the wall clock.
    explicit MarketSimServer(std::shared_ptr<const MarketModel> model = {});
    ~MarketSimServer();
    MarketSimServer(const MarketSimServer&) = delete;
    MarketSimServer& operator=(const MarketSimServer&) = delete;

    // Port 0 picks a free port. False when the port cannot be bound or the server already runs.
    bool start(int port = 0);
    int port() const;        // 0 while stopped
    QString baseUrl() const; // http://127.0.0.1:PORT
    bool isRunning() const;
    // Stops listening, finishes the requests in progress and joins the threads.
    void stop();
    const MarketModel& model() const;
    marketsim::FaultInjector& faults();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
