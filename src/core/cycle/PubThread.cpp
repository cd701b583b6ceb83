#include "core/cycle/PubThread.h"

#include "core/AppGlobals.h"
#include "core/cycle/OneShotWorker.h"
#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"

#include <QCoreApplication>

namespace {

// The one-shot fetches, counted and stopped apart from the other workers.
TWorkerRegistry& PubThreads() {
    static TWorkerRegistry group;
    return group;
}

struct PubRequest {
    QString url;
    QString encoding;
    QString doType;
    QString tag;
    TThearFinishedEventStr finished;
};

void Execute(const PubRequest& request, TOneShotWorker& self) {
    bool ok = true;
    QString text;
    QString errText;
    if (!request.url.isEmpty())
        DoGetUrl(request.url, request.encoding, ok, text, errText);
    if (request.finished) {
        // A "syn" delivery waits for the main thread; a stop request (shut-down)
        // or a destroyed context releases it unrun.
        if (request.doType == QLatin1String("syn")) {
            if (!AppClosing)
                self.CallOnMainThread([&] {
                    if (!AppClosing)
                        request.finished(text);
                });
        } else {
            request.finished(text);
        }
    }
    if (!ok)
        PostErrMsg(QStringLiteral("ThrdPub公共线程-") + request.tag, errText);
}

} // namespace

void StartPubThread(const QString& url, const QString& encoding, const QString& doType, const QString& tag,
                    QObject* context, TThearFinishedEventStr finished) {
    // Without a context the delivery is the program's own: it goes to the application object.
    QObject* mainContext = context ? context : QCoreApplication::instance();
    auto worker = std::make_unique<TOneShotWorker>(
        QStringLiteral("ThrdPub-") + tag, mainContext,
        [request = PubRequest{url, encoding, doType, tag, std::move(finished)}](TOneShotWorker& self) {
            Execute(request, self);
        },
        &PubThreads());
    TWorkerThread::ReleaseWhenDone(std::move(worker));
}

int RunningPubThreads() {
    return PubThreads().Count();
}

bool WaitForPubThreads(int ms) {
    return PubThreads().TerminateAll(ms);
}
