/*
 * Binds hot keys through the desktop portal's GlobalShortcuts interface in rounds. registerHotKey
 * and unregisterHotKey only edit FWanted and FBindings and arm a zero-interval timer, so bindNow
 * runs once per event-loop turn; it closes any old session, copies FWanted into FAsked and sends
 * CreateSession. Each portal request's Response signal is routed through FRequests to
 * sessionCreated, which sends BindShortcuts, or to shortcutsBound, which records the desktop's
 * verdict. finishRound clears the busy flag, emits bindingsChanged and starts another round when a
 * change came in meanwhile. Activated signals of the current session are traced back from shortcut
 * name to id.
 */
#include "platform/freedesktop/PortalHotKeyService.h"

#include "platform/freedesktop/PortalShortcuts.h"
#include "platform/freedesktop/PortalTrigger.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Request objects live under this prefix, followed by the caller's bus name and the token.
const QString kRequestPrefix = QStringLiteral("/org/freedesktop/portal/desktop/request/");
// The desktop-entry id: the desktop shows and stores the keys under it.
const QString kAppId = QStringLiteral("tickerly");
// An absent portal is started on demand by the bus; a start that takes
// longer than this is taken as no portal.
constexpr int kProbeTimeoutMs = 5000;

// A program outside a sandbox tells the portal which desktop entry it is,
// before any other portal call; portals without the registry go by the
// process instead, so a refusal changes nothing.
void RegisterAppId(const QDBusConnection& bus) {
    // The reply is not looked at, as the comment above allows.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
    call << kAppId << QVariantMap();
    bus.call(call, QDBus::Block, kProbeTimeoutMs);
}

// Reading the interface's version property succeeds only when the portal has GlobalShortcuts; an
// error reply or a timeout counts as no.
bool OffersGlobalShortcuts(const QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    return bus.call(get, QDBus::Block, kProbeTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

QString DeclinedReason(uint response) {
    // Response code 1 is reported as the user's refusal, any other non-zero code as the desktop's.
    return response == 1 ? QStringLiteral("the user declined the keys on the desktop")
                         : QStringLiteral("the desktop declined the keys");
}

// The session handle may arrive as an object path or as a string; both give the path text.
QString PathOf(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}
} // namespace

std::unique_ptr<HotKeyService> PortalHotKeyService::Create(const QDBusConnection& bus, QObject* parent) {
    if (!bus.isConnected())
        return nullptr;
    // Registration goes first so the probe and all later calls already carry the app id.
    RegisterAppId(bus);
    if (!OffersGlobalShortcuts(bus))
        return nullptr;
    return std::make_unique<PortalHotKeyService>(bus, parent);
}

PortalHotKeyService::PortalHotKeyService(const QDBusConnection& bus, QObject* parent)
    : HotKeyService(parent), FBus(bus) {
    // The shortcut list types must be known to D-Bus before BindShortcuts marshals one.
    RegisterPortalShortcutTypes();
    FBindTimer.setSingleShot(true);
    // Interval 0 fires after the current event-loop turn, so several registrations in a row start
    // one round.
    FBindTimer.setInterval(0);
    connect(&FBindTimer, &QTimer::timeout, this, &PortalHotKeyService::bindNow);
    FBus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusMessage)));
    FBus.connect(kService, kPath, kInterface, QStringLiteral("ShortcutsChanged"), this,
                 SLOT(onShortcutsChanged(QDBusMessage)));
}

PortalHotKeyService::~PortalHotKeyService() {
    closeSession();
}

// Success here only means the key is queued; the desktop's verdict arrives later in binding(id).
RegisterResult PortalHotKeyService::registerHotKey(int id, int modifiers, int qtKey) {
    const QString name = HotKeyDisplayText(modifiers, qtKey);
    for (const auto& [other, wanted] : FWanted)
        if (other != id && wanted.modifiers == modifiers && wanted.qtKey == qtKey)
            return RegisterResult::Failure(
                QStringLiteral("%1 is already used by another hot key of this program").arg(name));
    // An empty trigger means the key has no keysym name, so the portal could not be told which key
    // is preferred.
    if (PortalTriggerText(modifiers, qtKey).isEmpty())
        return RegisterResult::Failure(QStringLiteral("%1 has no name the desktop knows").arg(name));
    // Asking again for the same key would only bring the desktop's question back.
    const auto asked = FWanted.find(id);
    if (asked != FWanted.end() && asked->second.modifiers == modifiers && asked->second.qtKey == qtKey)
        return RegisterResult::Success();
    FWanted[id] = {modifiers, qtKey};
    // The binding reads Pending until the round's answer replaces it.
    FBindings[id] = {HotKeyBinding::State::Pending, {}, {}};
    bindSoon();
    return RegisterResult::Success();
}

void PortalHotKeyService::unregisterHotKey(int id) {
    // An unknown id changes nothing, so no round is started for it.
    if (FWanted.erase(id) == 0)
        return;
    FBindings.erase(id);
    bindSoon();
}

// A round already in flight keeps FBusy set until its response arrives; clearing FAgain stops it
// from starting another.
void PortalHotKeyService::unregisterAll() {
    FWanted.clear();
    FBindings.clear();
    FBindTimer.stop();
    FAgain = false;
    closeSession();
}

// Names are not sent at once; they reach the desktop with the next round.
void PortalHotKeyService::describeKey(int id, const QString& name, const QString& description) {
    FNames[id] = {name, description};
}

HotKeyBinding PortalHotKeyService::binding(int id) const {
    const auto it = FBindings.find(id);
    return it == FBindings.end() ? HotKeyBinding{} : it->second;
}

// The portal knows each shortcut by this name; without one, id 3 is sent as "hotkey3".
QString PortalHotKeyService::nameOf(int id) const {
    const auto it = FNames.find(id);
    return it != FNames.end() && !it->second.name.isEmpty() ? it->second.name
                                                            : QStringLiteral("hotkey%1").arg(id);
}

// Only ids still wanted are searched, so a name of an unregistered id gives -1; with two ids of
// one name the lower id wins.
int PortalHotKeyService::idOf(const QString& name) const {
    for (const auto& [id, wanted] : FWanted)
        if (nameOf(id) == name)
            return id;
    return -1;
}

void PortalHotKeyService::bindSoon() {
    FBindTimer.start();
}

// A change during a round only sets FAgain, and finishRound runs bindNow again once the round
// ends.
void PortalHotKeyService::bindNow() {
    if (FBusy) {
        FAgain = true;
        return;
    }
    // Every round opens a fresh session, and the old one is closed even when nothing is wanted any
    // more.
    closeSession();
    if (FWanted.empty())
        return;
    FBusy = true;
    FAgain = false;
    // The snapshot lets refuseAsked tell keys changed during the round from those it asked for.
    FAsked = FWanted;
    // This token names the request object to listen on; the session gets its own token.
    const QString token = nextToken();
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), nextToken()}};
    startRequest(QStringLiteral("CreateSession"), {options}, token, Step::CreateSession);
}

void PortalHotKeyService::closeSession() {
    if (FSession.isEmpty())
        return;
    const QDBusMessage close = QDBusMessage::createMethodCall(
        kService, FSession, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
    // NoBlock sends the Close without waiting for any answer.
    FBus.call(close, QDBus::NoBlock);
    FSession.clear();
}

// The portal answers each request with a Response signal on an object named
// after the caller and the token, so the signal is listened for before the
// call goes out.
void PortalHotKeyService::startRequest(const QString& method, const QVariantList& arguments,
                                       const QString& token, Step step) {
    // The unique name ":1.42" becomes "1_42", giving a path such as .../request/1_42/tickerly5.
    const QString sender = FBus.baseService().mid(1).replace(u'.', u'_');
    const QString path = kRequestPrefix + sender + u'/' + token;
    FRequests[path] = step;
    // Listening before the call goes out keeps a quick Response from being missed.
    FBus.connect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(onResponse(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Nothing to do when the call succeeded or the Response was already handled; otherwise no
        // Response will come and the round must end here.
        if (!w->isError() || FRequests.erase(path) == 0)
            return;
        FBus.disconnect(kService, path, kRequestInterface, QStringLiteral("Response"), this,
                        SLOT(onResponse(QDBusMessage)));
        refuseAsked(QStringLiteral("the desktop portal refused the request: %1").arg(w->error().message()));
        finishRound();
    });
}

void PortalHotKeyService::onResponse(const QDBusMessage& message) {
    const auto it = FRequests.find(message.path());
    if (it == FRequests.end())
        return;
    const Step step = it->second;
    FRequests.erase(it);
    FBus.disconnect(kService, message.path(), kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(onResponse(QDBusMessage)));
    // Response code (0 is success) and the results map.
    const uint response = message.arguments().value(0).toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(message.arguments().value(1));
    if (step == Step::CreateSession)
        sessionCreated(response, results);
    else
        shortcutsBound(response, results);
}

void PortalHotKeyService::sessionCreated(uint response, const QVariantMap& results) {
    // A non-zero response, or success without a session handle, leaves FSession empty.
    FSession = response == 0 ? PathOf(results.value(QStringLiteral("session_handle"))) : QString();
    if (FSession.isEmpty()) {
        refuseAsked(response == 0 ? QStringLiteral("the desktop portal opened no session")
                                  : DeclinedReason(response));
        finishRound();
        return;
    }
    PortalShortcutList shortcuts;
    // Each asked key goes out under its name, with its description or, lacking one, the name
    // again, and its preferred trigger.
    for (const auto& [id, wanted] : FAsked) {
        const auto name = FNames.find(id);
        shortcuts.append(
            {nameOf(id),
             {{QStringLiteral("description"), name != FNames.end() ? name->second.description : nameOf(id)},
              {QStringLiteral("preferred_trigger"), PortalTriggerText(wanted.modifiers, wanted.qtKey)}}});
    }
    const QString token = nextToken();
    // BindShortcuts takes the session, the list, a parent window (none here) and the options with
    // the request token.
    startRequest(QStringLiteral("BindShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(FSession)), QVariant::fromValue(shortcuts), QString(),
                  QVariantMap{{QStringLiteral("handle_token"), token}}},
                 token, Step::Bind);
}

void PortalHotKeyService::shortcutsBound(uint response, const QVariantMap& results) {
    if (response != 0) {
        refuseAsked(DeclinedReason(response));
        finishRound();
        return;
    }
    // A shortcut the desktop leaves out of its answer was not taken.
    refuseAsked(QStringLiteral("the desktop did not take this key"));
    takeTriggers(results.value(QStringLiteral("shortcuts")));
    finishRound();
}

// A listed shortcut is Bound when the desktop's key reads back as the one wanted, Changed when it
// differs or cannot be read, and Refused when the description is blank; asking ALT+z and getting
// "Ctrl+Alt+Z" gives Changed.
void PortalHotKeyService::takeTriggers(const QVariant& shortcuts) {
    for (const PortalShortcut& shortcut : PortalShortcutsFrom(shortcuts)) {
        const int id = idOf(shortcut.id);
        if (id < 0)
            continue;
        // idOf only returns ids in FWanted, so this lookup adds no entry.
        const Wanted& wanted = FWanted[id];
        const QString trigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        int modifiers = 0;
        int qtKey = 0;
        HotKeyBinding& binding = FBindings[id];
        binding = {HotKeyBinding::State::Bound, trigger, {}};
        if (trigger.trimmed().isEmpty())
            binding = {
                HotKeyBinding::State::Refused, {}, QStringLiteral("the desktop assigned no key to it")};
        else if (!ReadPortalTrigger(trigger, modifiers, qtKey) || modifiers != wanted.modifiers ||
                 qtKey != wanted.qtKey)
            binding.state = HotKeyBinding::State::Changed;
    }
}

// Every key asked for in this round that is still wanted gets the verdict.
void PortalHotKeyService::refuseAsked(const QString& reason) {
    // A key registered anew during the round keeps its Pending state for the next round.
    for (const auto& [id, asked] : FAsked) {
        const auto wanted = FWanted.find(id);
        if (wanted != FWanted.end() && wanted->second.modifiers == asked.modifiers &&
            wanted->second.qtKey == asked.qtKey)
            FBindings[id] = {HotKeyBinding::State::Refused, {}, reason};
    }
}

void PortalHotKeyService::finishRound() {
    FBusy = false;
    FAsked.clear();
    // Nothing left to bind, so the session and its shortcuts are given up.
    if (FWanted.empty())
        closeSession();
    Q_EMIT bindingsChanged();
    if (FAgain)
        bindNow();
}

void PortalHotKeyService::onActivated(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The first argument is the session handle, the second the shortcut's name.
    if (FSession.isEmpty() || PathOf(args.value(0)) != FSession)
        return;
    const int id = idOf(args.value(1).toString());
    // Only a binding that works() emits; pending or refused ones stay silent.
    if (id >= 0 && binding(id).works())
        Q_EMIT activated(id);
}

// The user gave a key another trigger in the desktop's settings.
void PortalHotKeyService::onShortcutsChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (FSession.isEmpty() || PathOf(args.value(0)) != FSession)
        return;
    // The second argument is the new shortcut list, read as after BindShortcuts.
    takeTriggers(args.value(1));
    Q_EMIT bindingsChanged();
}

QString PortalHotKeyService::nextToken() {
    // Tokens count up per object, so each request path is different: tickerly1, tickerly2 and on.
    return QStringLiteral("tickerly%1").arg(++FTokens);
}
