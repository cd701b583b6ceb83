#pragma once
// The desktop portal's GlobalShortcuts as a desktop serves it: a session per
// CreateSession, and BindShortcuts answered with the keys the desktop
// assigns, each described in the desktop's words ("Alt+Z"). The test
// decides which keys the desktop refuses or assigns otherwise, or whether
// it declines the whole request.

#include "support/dbus/FakeDBusService.h"

#include <QMap>
#include <QMutex>
#include <QSet>

class FakePortal : public FakeDBusService {
    Q_OBJECT
public:
    FakePortal();

    struct Verdicts {
        QSet<QString> refused;           // left out of the answer
        QMap<QString, QString> assigned; // id -> the trigger described instead
        uint response = 0;               // 1: the user cancelled, 2: other failure
    };
    void setVerdicts(const Verdicts& verdicts);
    // The session the last CreateSession opened.
    QString session() const;
    // The desktop reports that the user pressed the key of `id`.
    void activate(const QString& id);
    // The user gave `id` another key in the desktop's settings.
    void changeTrigger(const QString& id, const QString& description);

protected:
    void answer(const QDBusMessage& message, const Call& call) override;

private:
    void createSession(const QDBusMessage& message, const Call& call);
    void bindShortcuts(const QDBusMessage& message, const Call& call);
    QString requestPath(const QDBusMessage& message, const QVariantMap& options) const;

    mutable QMutex FLock;
    Verdicts FVerdicts;
    QString FSession;
};

// What a desktop shows for a preferred trigger: "ALT+z" -> "Alt+Z".
QString DescribeTrigger(const QString& preferred);
