#pragma once
// A private Xvfb server for one test program, optionally with openbox as its
// window manager, and a way to run the X command-line tools against it.
// Xvfb picks a free display number itself, so test programs running side by
// side never collide.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

class XvfbServer {
public:
    struct Options {
        QSize Screen{1024, 768};
        bool WindowManager = false;
        // Tools the tests call; a missing one makes start() fail so they skip.
        QStringList Tools;
    };

    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when a program is missing or the server did not come up in time.
    bool start(const Options& options);
    void stop();

    QString display() const { return QStringLiteral(":%1").arg(FNumber); }
    // Runs a tool on this display: its standard output, or nothing when it
    // failed or took longer than a few seconds.
    std::optional<QString> run(const QString& program, const QStringList& arguments) const;

private:
    bool startXvfb(QSize screen);
    bool startWindowManager();
    bool windowManagerRunning() const;

    pid_t FXvfb = 0;
    pid_t FWindowManager = 0;
    int FNumber = -1;
};
