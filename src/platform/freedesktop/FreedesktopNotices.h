#pragma once
// Notices through org.freedesktop.Notifications. The server tells which
// notice an action belongs to by the id it gave the notice, so the ids are
// kept, with the caller's tags, until the notice closes.

#include "platform/DesktopNotices.h"

#include <QDBusConnection>
#include <QStringList>
#include <map>
#include <optional>

class FreedesktopNotices : public DesktopNotices {
    Q_OBJECT
public:
    FreedesktopNotices(const QDBusConnection& bus, QObject* parent);

    bool available() const override;
    QString unavailableReason() const override;
    void send(const QString& title, const QString& text, const QList<Action>& actions,
              const QString& tag) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    const QStringList& capabilities();

    QDBusConnection FBus;
    std::optional<QStringList> FCapabilities;
    std::map<uint, QString> FTags;
};
