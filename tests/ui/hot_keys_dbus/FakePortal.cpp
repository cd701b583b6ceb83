/*
 * Serves a scripted GlobalShortcuts portal on the test bus. answer routes each incoming call by
 * member and interface. createSession records the session path. bindShortcuts builds the answer
 * from the verdicts the test set. Both handlers first reply with a request object path and then
 * emit Response on that same path, so the client learns the handle before the signal arrives.
 * FLock guards the verdicts and the session, which the test-facing methods and the call handlers
 * share. activate and changeTrigger name the last recorded session, so they belong after a
 * CreateSession.
 */
#include "FakePortal.h"

#include "platform/freedesktop/PortalShortcuts.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>
#include <QStringList>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
} // namespace

// Parts of one character are upper-cased and longer parts are capitalised, so "ALT+z" becomes
// "Alt+Z" and "CTRL+ALT+d" becomes "Ctrl+Alt+D".
QString DescribeTrigger(const QString& preferred) {
    QStringList parts = preferred.split(u'+');
    for (QString& part : parts)
        part = part.size() == 1 ? part.toUpper() : part.left(1).toUpper() + part.mid(1).toLower();
    return parts.join(u'+');
}

FakePortal::FakePortal() : FakeDBusService(kService, kPath) {
    // The portal shortcut types are registered here, before any call can put a PortalShortcutList
    // into a signal.
    RegisterPortalShortcutTypes();
}

void FakePortal::setVerdicts(const Verdicts& verdicts) {
    QMutexLocker lock(&FLock);
    FVerdicts = verdicts;
}

QString FakePortal::session() const {
    QMutexLocker lock(&FLock);
    return FSession;
}

void FakePortal::activate(const QString& id) {
    // The arguments are the session handle, the shortcut id, a timestamp of zero and empty
    // options. The session is whatever the last CreateSession stored.
    emitSignal(kPath, kInterface, QStringLiteral("Activated"),
               {QVariant::fromValue(QDBusObjectPath(session())), id, qulonglong(0), QVariantMap()});
}

void FakePortal::changeTrigger(const QString& id, const QString& description) {
    // Only trigger_description is sent for the one id, so the client has to keep the other
    // properties it already knows.
    const PortalShortcutList changed{{id, {{QStringLiteral("trigger_description"), description}}}};
    emitSignal(kPath, kInterface, QStringLiteral("ShortcutsChanged"),
               {QVariant::fromValue(QDBusObjectPath(session())), QVariant::fromValue(changed)});
}

void FakePortal::answer(const QDBusMessage& message, const Call& call) {
    // Any Get on the GlobalShortcuts interface gets a variant holding uint 1, whatever property it
    // names. The second argument is never read.
    if (call.member == QLatin1String("Get") && call.arguments.value(0).toString() == kInterface)
        bus().send(message.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
    else if (call.interface == kInterface && call.member == QLatin1String("CreateSession"))
        createSession(message, call);
    else if (call.interface == kInterface && call.member == QLatin1String("BindShortcuts"))
        bindShortcuts(message, call);
    else if (call.member == QLatin1String("Close"))
        bus().send(message.createReply());
    else // as a portal without the host registry answers
        bus().send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method")));
}

QString FakePortal::requestPath(const QDBusMessage& message, const QVariantMap& options) const {
    // The path is the sender's name passed through PathPart, followed by the client's
    // handle_token. A missing token leaves the path ending in '/'.
    return kPath + QStringLiteral("/request/") + PathPart(message.service()) + u'/' +
           options.value(QStringLiteral("handle_token")).toString();
}

void FakePortal::createSession(const QDBusMessage& message, const Call& call) {
    const QVariantMap options = call.arguments.value(0).toMap();
    const QString request = requestPath(message, options);
    const QString session = kPath + QStringLiteral("/session/") + PathPart(message.service()) + u'/' +
                            options.value(QStringLiteral("session_handle_token")).toString();
    {
        QMutexLocker lock(&FLock);
        // The session is stored before the reply, so session() already returns it by the time the
        // client sees Response.
        FSession = session;
    }
    bus().send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    emitSignal(request, kRequestInterface, QStringLiteral("Response"),
               {uint(0), QVariantMap{{QStringLiteral("session_handle"), session}}});
}

void FakePortal::bindShortcuts(const QDBusMessage& message, const Call& call) {
    // Argument 3 is the options carrying handle_token, and argument 1 is the list of shortcuts.
    const QString request = requestPath(message, call.arguments.value(3).toMap());
    Verdicts verdicts;
    {
        QMutexLocker lock(&FLock);
        // Copying under the lock keeps one answer consistent even if setVerdicts runs meanwhile.
        verdicts = FVerdicts;
    }
    PortalShortcutList assigned;
    for (const QVariant& entry : call.arguments.value(1).toList()) {
        const QString id = entry.toList().value(0).toString();
        const QVariantMap properties = entry.toList().value(1).toMap();
        // A refused id is left out of the answer entirely rather than being marked.
        if (verdicts.refused.contains(id))
            continue;
        const QString preferred = properties.value(QStringLiteral("preferred_trigger")).toString();
        assigned.append({id,
                         {{QStringLiteral("description"), properties.value(QStringLiteral("description"))},
                          {QStringLiteral("trigger_description"),
                           verdicts.assigned.value(id, DescribeTrigger(preferred))}}});
    }
    bus().send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    QVariantMap results;
    // A nonzero response still emits Response, but with empty results and no shortcuts.
    if (verdicts.response == 0)
        results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(assigned));
    emitSignal(request, kRequestInterface, QStringLiteral("Response"), {verdicts.response, results});
}
