#pragma once
// The run log, AppPath + "log.txt": start-up trace and the errors of a run.
// Appends from all threads are serialised; a failed write loses the line.

#include <QString>

// Writes each line of text cut to kMaxRunLogLineChars.
void WriteLog(const QString& text);

// A line longer than this is cut, with a note of how much was left out: one
// huge error text must not swell log.txt or the run-log window.
constexpr int kMaxRunLogLineChars = 1000;
QString CapRunLogLine(const QString& line);
// CapRunLogLine applied to every line of text.
QString CapRunLogLines(const QString& text);
// log.txt is bounded: once it passes kRunLogBound bytes only its newest
// kRunLogKept bytes stay, cut back to the start of a line, and the shorter
// file replaces the longer one in one step. Checked at start-up
// (BoundRunLog) and by each write that takes the file past the bound.
constexpr qint64 kRunLogBound = 4 * 1024 * 1024;
constexpr qint64 kRunLogKept = 2 * 1024 * 1024;
void BoundRunLog();
// Empties log.txt when today is the first day of a month (start-up only).
void ResetLogMonthly();
// Injectable "today" for tests; an invalid date means the real date.
void ResetLogMonthly(const class QDate& today);
