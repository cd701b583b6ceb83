#pragma once
// Number reading for the chart feeds and the bar cache, without building a
// QString per field: a minute day is 484 numbers, a cache file 12,500.
// Surrounding blanks are allowed; anything else unreadable, or no real
// number (RealNumbers.h), gives the default.

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

double ReadChartNumber(QStringView text, double def = 0);
double ReadChartNumber(QByteArrayView text, double def = 0);
// Whole numbers only ("12.5" gives the default).
qint64 ReadChartWhole(QStringView text, qint64 def = 0);
qint64 ReadChartWhole(QByteArrayView text, qint64 def = 0);
