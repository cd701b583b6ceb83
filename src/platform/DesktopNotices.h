#pragma once
// Notices in the desktop's notification centre, which keeps what the user
// missed. A notice may offer actions; choosing one is heard as
// actionInvoked(tag, key), with the tag the notice was sent with.

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class DesktopNotices : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    struct Action {
        QString key;
        QString caption;
    };

    // False where the desktop has no notification centre (now).
    virtual bool available() const = 0;
    // Why available() is false, for the user.
    virtual QString unavailableReason() const = 0;
    // Sends one notice; does nothing while unavailable.
    virtual void send(const QString& title, const QString& text, const QList<Action>& actions,
                      const QString& tag) = 0;

Q_SIGNALS:
    void actionInvoked(const QString& tag, const QString& key);
};

// The notification centre of the running desktop (org.freedesktop.Notifications
// on the session bus), or one that is never available. Main thread.
std::unique_ptr<DesktopNotices> CreateDesktopNotices(QObject* parent = nullptr);
