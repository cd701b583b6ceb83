/*
 * Turns each planned request into its address, encoding and error tag by group, then fetches it
 * and feeds the reply to that group's decoder. An A-share reply may first trigger a second fetch
 * for trade details. Every A-share send records in a process-wide flag whether it was answered.
 */
#include "core/cycle/QuoteRequests.h"

#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"
#include "core/quote/Endpoints.h"
#include "core/quote/QuoteDecoders.h"

#include <atomic>

QString QuoteRequestUrl(const TQuoteRequest& request) {
    switch (request.group) {
    case TQuoteGroup::AShare:
        return QuoteUrl(request.codes);
    case TQuoteGroup::Futures:
        return FuturesUrl(request.codes);
    case TQuoteGroup::HongKong:
        return HKQuoteUrl(request.codes);
    case TQuoteGroup::OutsideIndex:
        return IndexListUrl(request.indexTag, request.codes);
    }
    // Reached only for a value outside the four groups, giving an empty address.
    return {};
}

QString QuoteRequestEncoding(const TQuoteRequest& request) {
    return request.group == TQuoteGroup::AShare ? QStringLiteral("936") : QStringLiteral("UTF8");
}

QString QuoteRequestTag(const TQuoteRequest& request) {
    switch (request.group) {
    case TQuoteGroup::AShare:
        return QStringLiteral("主线程A股");
    case TQuoteGroup::Futures:
        return QStringLiteral("主线程I股");
    case TQuoteGroup::HongKong:
        return QStringLiteral("主线程HK股");
    case TQuoteGroup::OutsideIndex:
        return QStringLiteral("主线程其它指数");
    }
    return {};
}

void DecodeAShareReplyWithDetail(TStockList& list, const QString& text) {
    // An empty id means no detail is wanted, so the reply decodes alone. Otherwise the detail is
    // fetched here, before DecodeAShareReply runs.
    const QString id = AShareDetailWanted(list, text);
    if (id.isEmpty()) {
        DecodeAShareReply(list, text);
        return;
    }
    const TTradeDetailReply detail{
        id, GetUrlText(TradeDetailUrl(id), QStringLiteral("936"), QStringLiteral("详细行情的时交易明细"))};
    DecodeAShareReply(list, text, &detail);
}

namespace {
// Atomic because SendGroupRequest may run on several threads. It starts true, so nothing counts as
// unanswered before the first A-share send.
std::atomic<bool> lastAnswered{true};
} // namespace

bool LastAShareRequestAnswered() {
    return lastAnswered.load();
}

void SendGroupRequest(TStockList& list, const TQuoteRequest& request) {
    bool ok = false;
    QString text, errText;
    DoGetUrl(QuoteRequestUrl(request), QuoteRequestEncoding(request), ok, text, errText);
    if (!ok)
        PostErrMsg(QuoteRequestTag(request), errText);
    // Only A-share sends move the flag; other groups leave it as it was.
    if (request.group == TQuoteGroup::AShare)
        lastAnswered = ok;
    // The reply is decoded even after a failure, so an empty or partial text still reaches the
    // decoder.
    switch (request.group) {
    case TQuoteGroup::AShare:
        DecodeAShareReplyWithDetail(list, text);
        break;
    case TQuoteGroup::Futures:
        DecodeFuturesReply(list, text);
        break;
    case TQuoteGroup::HongKong:
        DecodeHKReply(list, text);
        break;
    case TQuoteGroup::OutsideIndex:
        DecodeIndexReply(list, text, request.indexTag);
        break;
    }
}
