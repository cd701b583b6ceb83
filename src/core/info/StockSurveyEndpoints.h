#pragma once
// Addresses of the company survey's six feeds and of the related-stocks
// window's two lists. Hosts are config.ini [Hosts] families:
//
//   family   feeds
//   Survey   company summary, stock labels
//   List     a security's sectors and related securities (/api/qt/slist/get)
//   Boards   key indicators (the numeric service, sty=FDCCD)
//   Events   company events
//   Finance  revenue and profit by report
//
// The fixed words the services expect are [Hosts] values too:
//
//   key             used in                       default form
//   SListToken      sector and related lists ut   32 lower-case hex digits
//   SListCallback   sector and related lists cb   "jQuery" + 22 digits + "_" + 13 digits
//   SListStamp      sector and related lists _    13 digits
//   SurveyToken     key indicators token          32 lower-case hex digits
//   SurveyCallback  key indicators cb             "jQuery" + 21 digits + "_" + 13 digits
//   SurveyStamp     key indicators _              13 digits
//
// Every value taken from outside (a code, a [Hosts] word) is percent-encoded.

#include <QString>

// The survey's security: market suffix "SS", "SZ" or empty, and the bare code.
struct TSurveyTarget {
    QString Market;
    QString Code;
    QString SymbolID() const { return Code + QLatin1Char('.') + Market; } // 600000.SS
};

// "sh600000" -> {"SS", "600000"}; any other market gives an empty suffix.
TSurveyTarget SurveyTargetOf(const QString& stockId);

QString SurveySummaryUrl(const TSurveyTarget& t);
QString SurveyLabelsUrl(const TSurveyTarget& t);
QString SurveyBKListUrl(const TSurveyTarget& t);
QString SurveyBasicUrl(const TSurveyTarget& t);
QString SurveyEventsUrl(const TSurveyTarget& t);
// timeType: 0 by report, 1 by year, 2 by single quarter.
QString SurveyIncomeUrl(const TSurveyTarget& t, int timeType);

// The related-stocks window's lists, for an id such as "sh600000".
QString LXOwnerBKUrl(const QString& stockId);
QString LXRelatedUrl(const QString& stockId);
