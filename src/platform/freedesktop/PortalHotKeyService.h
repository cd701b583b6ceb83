#pragma once
// Hot keys on Wayland desktops, through the desktop portal's GlobalShortcuts
// interface. A Wayland compositor lets no program grab keys; instead the
// program opens a session with the portal and binds its shortcuts there, by
// id, each with a preferred key, and the desktop (often asking the user)
// assigns the keys and reports an Activated signal naming the id.
//
// All registrations made in one turn of the event loop go out in one
// BindShortcuts call, so the user sees one question and not fourteen. A
// change binds the whole set again in a new session, as a session's
// shortcuts can be bound once.

#include "platform/HotKeyService.h"

#include <QDBusConnection>
#include <QTimer>
#include <map>

class QDBusMessage;

class PortalHotKeyService : public HotKeyService {
    Q_OBJECT
public:
    // Null unless the portal on `bus` offers GlobalShortcuts.
    static std::unique_ptr<HotKeyService> Create(const QDBusConnection& bus, QObject* parent);

    PortalHotKeyService(const QDBusConnection& bus, QObject* parent);
    ~PortalHotKeyService() override;

    bool available() const override { return true; }
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override;
    void unregisterHotKey(int id) override;
    void unregisterAll() override;
    bool desktopAssignsKeys() const override { return true; }
    void describeKey(int id, const QString& name, const QString& description) override;
    HotKeyBinding binding(int id) const override;

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    struct Wanted {
        int modifiers = 0;
        int qtKey = 0;
    };
    struct Name {
        QString name;
        QString description;
    };
    enum class Step { CreateSession, Bind };

    QString nameOf(int id) const;
    int idOf(const QString& name) const;
    void bindSoon();
    void bindNow();
    void closeSession();
    void startRequest(const QString& method, const QVariantList& arguments, const QString& token, Step step);
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void takeTriggers(const QVariant& shortcuts);
    void refuseAsked(const QString& reason);
    void finishRound();
    QString nextToken();

    QDBusConnection FBus;
    std::map<int, Wanted> FWanted;
    std::map<int, Wanted> FAsked; // what the round under way asks for
    std::map<int, Name> FNames;
    std::map<int, HotKeyBinding> FBindings;
    std::map<QString, Step> FRequests; // request object path -> what it answers
    QString FSession;
    QTimer FBindTimer;
    bool FBusy = false;
    bool FAgain = false;
    int FTokens = 0;
};
