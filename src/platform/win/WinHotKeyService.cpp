/*
 * Registers Win32 system-wide hot keys without a window and turns WM_HOTKEY thread messages into
 * activated(id) signals. Each program id holds one registration of native id, native modifiers and
 * virtual key; native ids come from a counter that never reuses a value. registerHotKey converts
 * the Qt key and modifiers, turns away keys already held by another id, and registers the new key
 * before it lets go of the old one. The native event filter installed in the constructor maps the
 * message's native id back to the program id.
 */
#include "platform/win/WinHotKeyService.h"

#include "core/util/HotKeyText.h"

#include <QCoreApplication>
#include <windows.h>

namespace {

// Application hot-key ids must lie in 0x0000 to 0xBFFF.
constexpr int kLastNativeId = 0xBFFF;

struct KeyPair {
    int qtKey;
    UINT vk;
};

constexpr KeyPair kSpecialKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Home, VK_HOME},     {Qt::Key_End, VK_END},           {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Menu, VK_APPS},     {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Help, VK_HELP},
};

// 0 when the key has no virtual-key code on this keyboard layout.
UINT VirtualKeyOf(int qtKey) {
    // VK_F1 to VK_F24 are contiguous, so Key_F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    // Qt codes of A to Z and 0 to 9 equal their ASCII codes, which are also their virtual-key
    // codes ('A' is 0x41).
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<UINT>(qtKey);
    for (const KeyPair& pair : kSpecialKeys)
        if (pair.qtKey == qtKey)
            return pair.vk;
    // For other printable characters the current layout decides; the high byte's shift state is
    // dropped, so a character typed with Shift maps to its unshifted key, and -1 means the layout
    // has no such key.
    if (qtKey > Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) {
        const SHORT scan = VkKeyScanW(static_cast<WCHAR>(qtKey));
        if (scan != -1)
            return LOBYTE(scan);
    }
    return 0;
}

UINT NativeModifiers(int modifiers) {
    // MOD_NOREPEAT keeps a held key from sending WM_HOTKEY again and again.
    UINT native = MOD_NOREPEAT;
    if (modifiers & HkAlt)
        native |= MOD_ALT;
    if (modifiers & HkCtrl)
        native |= MOD_CONTROL;
    if (modifiers & HkShift)
        native |= MOD_SHIFT;
    return native;
}

} // namespace

WinHotKeyService::WinHotKeyService(QObject* parent) : HotKeyService(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WinHotKeyService::~WinHotKeyService() {
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    // The filter goes first so no message arrives while the keys are being released.
    unregisterAll();
}

RegisterResult WinHotKeyService::registerHotKey(int id, int modifiers, int qtKey) {
    const QString name = HotKeyDisplayText(modifiers, qtKey);
    const UINT vk = VirtualKeyOf(qtKey);
    if (vk == 0)
        return RegisterResult::Failure(QStringLiteral("%1 cannot be used as a hot key").arg(name));
    const UINT nativeModifiers = NativeModifiers(modifiers);
    // The same key for the same id is a no-op and uses up no native id.
    for (const auto& [other, held] : FRegistrations)
        if (held.vk == vk && held.modifiers == nativeModifiers && other == id)
            return RegisterResult::Success();
    for (const auto& [other, held] : FRegistrations)
        if (held.vk == vk && held.modifiers == nativeModifiers)
            return RegisterResult::Failure(
                QStringLiteral("%1 is already used by another hot key of this program").arg(name));
    // Native ids are never reused, so once 0xC000 have been handed out every further registration
    // fails.
    if (FNextNativeId > kLastNativeId)
        return RegisterResult::Failure(QStringLiteral("too many hot keys were registered"));
    const int nativeId = FNextNativeId++;
    if (!RegisterHotKey(nullptr, nativeId, nativeModifiers, vk)) {
        if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED)
            return RegisterResult::Failure(
                QStringLiteral("%1 is already taken by another program").arg(name));
        return RegisterResult::Failure(
            QStringLiteral("Windows refused %1 (error %2)").arg(name).arg(GetLastError()));
    }
    // The old key is let go only now, so a refused change leaves it working.
    unregisterHotKey(id);
    FRegistrations[id] = {nativeId, nativeModifiers, vk};
    return RegisterResult::Success();
}

void WinHotKeyService::unregisterHotKey(int id) {
    auto it = FRegistrations.find(id);
    if (it == FRegistrations.end())
        return;
    // The entry is dropped whether or not Windows lets go of the key.
    UnregisterHotKey(nullptr, it->second.nativeId);
    FRegistrations.erase(it);
}

void WinHotKeyService::unregisterAll() {
    // unregisterHotKey erases the first entry each time, so the loop ends.
    while (!FRegistrations.empty())
        unregisterHotKey(FRegistrations.begin()->first);
}

// Hot keys registered without a window arrive as thread messages, which only
// the event dispatcher sees.
bool WinHotKeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Thread messages reach the filter under these two event types.
    if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY)
        return false;
    for (const auto& [id, held] : FRegistrations) {
        if (held.nativeId == static_cast<int>(msg->wParam)) {
            // Queued, so the signal is emitted after the filter returns rather than inside native
            // message dispatch; returning true then ends the message's handling.
            QMetaObject::invokeMethod(
                this, [this, id = id] { Q_EMIT activated(id); }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}
