#pragma once
// System-wide hot keys. The main window registers its keys here under ids of
// its own choosing and hears activated(id) on the main thread, whichever
// window has the focus. A key that cannot be had (held by another program,
// no such key on this keyboard, no hot keys on this desktop) fails with a
// reason the caller can show, and is not kept as registered.

#include <QObject>
#include <QString>
#include <memory>

struct RegisterResult {
    bool ok = false;
    QString reason; // empty when ok

    static RegisterResult Success() { return {true, {}}; }
    static RegisterResult Failure(const QString& why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

// What the desktop made of one key, where the desktop assigns the keys
// (desktopAssignsKeys): the program only asks for a key, and the desktop,
// often asking the user, decides which key triggers the action.
struct HotKeyBinding {
    enum class State { None, Pending, Bound, Changed, Refused };
    State state = State::None;
    QString trigger; // the desktop's own words for the key it assigned
    QString reason;  // why it took no key (Refused)
    bool works() const { return state == State::Bound || state == State::Changed; }
};

class HotKeyService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False where this desktop offers no global hot keys at all.
    virtual bool available() const = 0;
    // modifiers: sum of HkAlt (1), HkCtrl (2), HkShift (4); qtKey: a Qt::Key.
    // Registering an id again replaces its earlier key, which is released
    // only once the new one was had: a refused change leaves the old key
    // working. Registering the key of another id fails, as two actions
    // cannot share one key.
    virtual RegisterResult registerHotKey(int id, int modifiers, int qtKey) = 0;
    // Unknown ids are ignored.
    virtual void unregisterHotKey(int id) = 0;
    virtual void unregisterAll() = 0;

    // True where the desktop decides which key triggers each id. A
    // registration then only asks; it succeeds unless the request itself is
    // wrong, and the desktop's verdict on each id comes later through
    // binding() and bindingsChanged().
    virtual bool desktopAssignsKeys() const { return false; }
    // The name an id is known by on the desktop and what it does, for
    // backends that show the keys to the user; call before registering.
    virtual void describeKey(int /*id*/, const QString& /*name*/, const QString& /*description*/) {}
    virtual HotKeyBinding binding(int /*id*/) const { return {}; }

Q_SIGNALS:
    void activated(int id);
    // The desktop gave its verdict on the keys, or changed one of them.
    void bindingsChanged();
};

// The backend for the running desktop: the desktop portal's global shortcuts
// in a Wayland session whose portal offers them, xcb key grabs under X11,
// RegisterHotKey on Windows, otherwise one whose every registration fails. Needs a
// QGuiApplication; call on the main thread.
std::unique_ptr<HotKeyService> CreateHotKeyService(QObject* parent = nullptr);

// The key as the settings write it ("Alt+Z", "Shift+Ctrl+F10"), for messages.
QString HotKeyDisplayText(int modifiers, int qtKey);
