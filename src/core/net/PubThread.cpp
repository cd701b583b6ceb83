#include "core/net/PubThread.h"

#include "core/AppGlobals.h"
#include "core/net/ErrorReports.h"
#include "core/net/WebFetch.h"
#include "core/util/DetachedThreadCount.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <memory>
#include <thread>

namespace {

DetachedThreadCount pubThreads;

// Released when the posted call has run or has been thrown away unrun (the
// application went down first), so the waiting thread is always set free.
class DeliveryDone {
public:
    explicit DeliveryDone(std::shared_ptr<QSemaphore> done) : FDone(std::move(done)) {}
    ~DeliveryDone() { FDone->release(); }
    DeliveryDone(const DeliveryDone&) = delete;
    DeliveryDone& operator=(const DeliveryDone&) = delete;

private:
    std::shared_ptr<QSemaphore> FDone;
};

constexpr int kClosingPollMs = 50;

// The blocking hand-over to the main thread. The call is posted to the
// application object rather than to `context`: posting to an object that the
// main thread may be destroying at that moment is a race, while the QPointer
// is safely checked on the main thread itself.
void DeliverOnMainThread(QPointer<QObject> context, bool hasContext, const TThearFinishedEventStr& finished,
                         const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || AppClosing)
        return;
    auto done = std::make_shared<QSemaphore>();
    auto marker = std::make_shared<DeliveryDone>(done);
    QMetaObject::invokeMethod(
        app,
        [context = std::move(context), hasContext, finished, text, marker = std::move(marker)] {
            if ((context || !hasContext) && !AppClosing)
                finished(text);
        },
        Qt::QueuedConnection);
    while (!done->tryAcquire(1, kClosingPollMs))
        if (AppClosing)
            return;
}

struct PubRequest {
    QString url;
    QString encoding;
    QString doType;
    QString tag;
    QPointer<QObject> context;
    bool hasContext;
    TThearFinishedEventStr finished;
};

void Execute(PubRequest request) {
    bool ok = true;
    QString text;
    QString errText;
    if (!request.url.isEmpty())
        DoGetUrl(request.url, request.encoding, ok, text, errText);
    if (request.finished) {
        if (request.doType == QLatin1String("syn"))
            DeliverOnMainThread(std::move(request.context), request.hasContext, request.finished, text);
        else
            request.finished(text);
    }
    if (!ok)
        PostErrMsg(QStringLiteral("ThrdPub公共线程-") + request.tag, errText);
}

// The request (and whatever its callback holds) is gone before the thread
// stops counting as running.
void RunPubThread(PubRequest request, std::unique_ptr<DetachedThreadCount::Running> running) {
    Execute(std::move(request));
    running.reset();
}

} // namespace

void StartPubThread(const QString& url, const QString& encoding, const QString& doType, const QString& tag,
                    QObject* context, TThearFinishedEventStr finished) {
    PubRequest request{
        url, encoding, doType, tag, QPointer<QObject>(context), context != nullptr, std::move(finished)};
    std::thread(RunPubThread, std::move(request), pubThreads.enter()).detach();
}

int RunningPubThreads() {
    return pubThreads.count();
}

bool WaitForPubThreads(int ms) {
    return pubThreads.waitForNone(ms);
}
