#pragma once
// The error lines of this run, as the run-log window shows them. The main
// window adds one line per error report; the run-log window reads the lines,
// follows lineAdded/cleared, and appends them to log.txt at exit.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// "yyyy-MM-dd hh:mm:ss:" + where + five spaces + msg.
QString FormatErrorLine(const QDateTime& at, const QString& where, const QString& msg);

class TRunLogLines : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 500;

    // A list already holding more than kMaxLines lines is emptied first, so
    // the new line is then the only one.
    void Add(const QString& line);
    void Clear();
    const QStringList& Lines() const { return FLines; }
    int Count() const { return int(FLines.size()); }

    // Appends one empty line and then the lines to the run log (log.txt).
    // Nothing is written while the list is empty.
    void AppendToRunLog() const;

Q_SIGNALS:
    void lineAdded(const QString& line);
    void cleared();

private:
    QStringList FLines;
};

// The program-wide list. Main thread only.
TRunLogLines& RunLogLines();
