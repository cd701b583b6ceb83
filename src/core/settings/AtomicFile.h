#pragma once
// Replaces a file in one step: the bytes go to a new file beside it, every
// write, the sync and the close are checked, and only then is the new file
// renamed over the old one. Any failure leaves the old file as it was and
// removes the new one; a crash at any moment leaves the old or the new file.

#include <QByteArray>
#include <QString>

// False with `error` set (the system's reason) when the file was not replaced.
// A target that exists and is not a regular file (a device, a FIFO, a link to
// one) is refused and left as it is; a link to a regular file is followed.
bool WriteFileAtomically(const QString& file, const QByteArray& bytes, QString& error);

// The same, and a failure is reported: a run-log line and an error report
// that the main window shows. Must not be called while holding IniLock (the
// reports take locks of their own); see ReportFailedSave.
bool SaveFileReportingFailure(const QString& file, const QByteArray& bytes);

// The report of a failed save of `file`, for callers that write under a lock
// and report after releasing it.
void ReportFailedSave(const QString& file, const QString& error);
