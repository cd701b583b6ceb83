#pragma once
// A one-shot fetch thread (a TOneShotWorker, so shut-down's one wait for the
// workers covers it). With doType "syn" the callback runs on the main thread
// (`context` must be a main-thread object), and the thread waits for it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

using TThearFinishedEventStr = std::function<void(const QString& text)>;

// Starts a thread that fetches url (encoding "936" or "UTF8"), delivers the text
// (empty or partial after a failure) to `finished`, then reports a failure as
// "ThrdPub公共线程-" + tag. A "syn" delivery is skipped when `context` has been
// destroyed (or shut-down has begun); other delivery types call `finished` on
// the fetch thread.
void StartPubThread(const QString& url, const QString& encoding, const QString& doType, const QString& tag,
                    QObject* context, TThearFinishedEventStr finished);

// The number of one-shot threads that have not yet finished.
int RunningPubThreads();
// Asks every one-shot thread to stop (a waiting "syn" delivery lets go unrun)
// and waits up to ms for all of them to finish; false when some still run.
bool WaitForPubThreads(int ms);
