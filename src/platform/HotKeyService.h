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

Q_SIGNALS:
    void activated(int id);
};

// The backend for the running desktop: xcb key grabs under X11, RegisterHotKey
// on Windows, otherwise one whose every registration fails. Needs a
// QGuiApplication; call on the main thread.
std::unique_ptr<HotKeyService> CreateHotKeyService(QObject* parent = nullptr);

// The key as the settings write it ("Alt+Z", "Shift+Ctrl+F10"), for messages.
QString HotKeyDisplayText(int modifiers, int qtKey);
