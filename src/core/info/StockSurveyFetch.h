#pragma once
// The survey's and the related-stocks window's fetches: one blocking web
// fetch (UTF-8) and its parser each, for a worker thread. A failed fetch
// gives an empty text, which every parser refuses.

#include "core/boards/DataRec.h"
#include "core/info/StockSurveyEndpoints.h"
#include "core/info/StockSurveyReplies.h"

#include <QList>
#include <QString>
#include <optional>

std::optional<QString> FetchSurveyTitle(const TSurveyTarget& t, const QString& stockName);
std::optional<QList<TSurveyLabel>> FetchSurveyLabels(const TSurveyTarget& t);
// A sector list, nullopt when the reply held none.
std::optional<TDataLst> FetchSurveyBKList(const TSurveyTarget& t);
QList<TSurveyBasicItem> FetchSurveyBasic(const TSurveyTarget& t);
// The events document comes as JSON through the same web fetch; nothing of
// it is run.
std::optional<QList<TSurveyEvent>> FetchSurveyEvents(const TSurveyTarget& t);
// tag: the run-log tag; the radio groups' request has its own.
std::optional<QList<TMapCol>> FetchSurveyIncome(const TSurveyTarget& t, int timeType, int valueType,
                                                const QString& tag);

std::optional<TDataLst> FetchLXOwnerBK(const QString& stockId);
std::optional<QList<TXGStock>> FetchLXRelated(const QString& stockId);
