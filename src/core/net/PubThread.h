#pragma once
// A one-shot fetch thread. With doType "syn" the callback runs on the main
// thread (the thread of `context`), and the thread waits for it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

using TThearFinishedEventStr = std::function<void(const QString& text)>;

// Starts a thread that fetches url (encoding "936" or "UTF8"), delivers the text
// (empty or partial after a failure) to `finished`, then reports a failure as
// "ThrdPub公共线程-" + tag. Delivery is skipped when `context` has been destroyed.
void StartPubThread(const QString& url, const QString& encoding, const QString& doType, const QString& tag,
                    QObject* context, TThearFinishedEventStr finished);
