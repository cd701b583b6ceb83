#pragma once
// The company-survey feeds of the simulated market, one coherent story per
// A-share drawn from its seed, its industry and its live quote:
//   GET /api/stock_spotlight?symbol=600000.SS          {"data":{"text":...}}
//   GET /api/stock_label/labels?symbols=600000.SS      {"data":{"600000.SS":[{"label_name","effect"}]}}
//   GET /api/qt/slist/get?spt=3&secid=1.600000&cb=..   the security's sectors, data.diff an array
//   GET /api/qt/slist/get?spt=4&secid=1.600000&pz=10   related securities: its industry's strongest
//   GET /EM_Finance2014NumericApplication/JS.aspx?sty=FDCCD&cmd=6000001&cb=..
//                                                      cb(("<21 comma fields of the latest report>"))
//   GET /api/CaoPanBiDu/GetCaoPanBiDuPart1Get?fc=60000001
//                                                      {"Result":{"DaShiTiXingList":[...]}}
//   GET /NewFinanceAnalysis/MainTargetAjax?type=0|1|2&code=sh600000
//                                                      [{"date","yyzsr","gsjlr"},...] newest first
// Five years of quarterly revenue and profit; some securities have loss
// quarters or a loss year. A security the market does not know gets the
// services' empty forms (data null, an empty list).

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace marketsim {

struct SurveyBody {
    QByteArray body;
    const char* type;
};

// The reply of a survey feed, or nothing when path and query name none.
// param reads one query value.
std::optional<SurveyBody> SurveyReply(const MarketModel& model, const MarketSnapshot& snap,
                                      const QString& path, const std::function<QString(const char*)>& param);

} // namespace marketsim
