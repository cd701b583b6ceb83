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
// Empties log.txt when today is the first day of a month (start-up only).
void ResetLogMonthly();
// Injectable "today" for tests; an invalid date means the real date.
void ResetLogMonthly(const class QDate& today);
