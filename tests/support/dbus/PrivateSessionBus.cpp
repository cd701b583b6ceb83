/*
 * Starts a private dbus-daemon for the test program from a generated config file in a temporary
 * folder. The daemon prints its address, which is read and exported as DBUS_SESSION_BUS_ADDRESS.
 * FInstance is set only when every step succeeded, so callers find no instance otherwise.
 */
#include "support/dbus/PrivateSessionBus.h"

#include <QFile>

namespace {
// No service directories: a name is there only when a test serves it.
const char* const kConfig = R"(<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
constexpr int kStartCapMs = 20000;
} // namespace

void PrivateSessionBus::SetUp() {
    if (!FDir.isValid())
        return;
    const QString config = FDir.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QString::fromLatin1(kConfig).arg(FDir.path()).toUtf8()) < 0)
        return;
    file.close();
    FDaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!FDaemon.waitForStarted(kStartCapMs))
        return;
    // The loop waits until a whole line is buffered, or until a wait gives up.
    while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(kStartCapMs)) {
    }
    FAddress = QString::fromLocal8Bit(FDaemon.readLine()).trimmed();
    // An empty address leaves FInstance null and the environment untouched.
    if (FAddress.isEmpty())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toLocal8Bit());
    FInstance = this;
}

void PrivateSessionBus::TearDown() {
    FInstance = nullptr;
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        // A daemon that ignores terminate within the cap is killed.
        if (!FDaemon.waitForFinished(kStartCapMs))
            FDaemon.kill();
    }
}
