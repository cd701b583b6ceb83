#pragma once
// The run log, AppPath + "log.txt": start-up trace and the errors of a run.
// Appends from all threads are serialised; a failed write loses the line.

#include <QString>

void WriteLog(const QString& text);
// Empties log.txt when today is the first day of a month (start-up only).
void ResetLogMonthly();
// Injectable "today" for tests; an invalid date means the real date.
void ResetLogMonthly(const class QDate& today);
