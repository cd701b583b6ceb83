#pragma once
// The signals that ask a desktop program to end (SIGTERM from the session
// manager or `kill`, SIGINT from Ctrl+C in a terminal, SIGHUP when the
// terminal goes away) become a call on the main thread, so the program ends
// through its normal shut-down and keeps its window positions and settings.
// Elsewhere than on Unix the object does nothing.

#include <QObject>
#include <functional>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // onQuit runs on the thread that owns this, for the first signal only:
    // the default handlers are back after it, so a second Ctrl+C ends a
    // shut-down that hangs.
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void Drain();

    std::function<void()> FOnQuit;
    QSocketNotifier* FNotifier = nullptr;
    bool FHandled = false;
};
