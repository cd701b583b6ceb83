#pragma once
// Shared pieces of the stock search tests: the application object whose event
// loop receives the search results, and QString printing for GoogleTest.

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

QCoreApplication& SearchTestApp();
// Runs the event loop until done() holds or 10 s have passed; returns done().
bool SpinUntil(const std::function<bool()>& done);
