#include "platform/x11/X11HotKeyService.h"

#include "core/util/HotKeyText.h"
#include "platform/NoHotKeyService.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11KeySyms.h"

#include <QCoreApplication>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

constexpr uint8_t kBadAccess = 10;
constexpr uint16_t kModifierBits = 0xff; // Shift, Lock, Control, Mod1..Mod5

template <typename T> using ReplyPtr = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

std::unique_ptr<HotKeyService> X11HotKeyService::Create(QObject* parent) {
    xcb_connection_t* connection = QtXcbConnection();
    if (!connection)
        return nullptr;
    return std::make_unique<X11HotKeyService>(connection, parent);
}

X11HotKeyService::X11HotKeyService(xcb_connection_t* connection, QObject* parent)
    : HotKeyService(parent), FConnection(connection), FKeySymbols(xcb_key_symbols_alloc(connection)) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        FRoots.push_back(it.data->root);
    readModifierMasks();
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Qt closes its connection when the application object goes; from then
    // on there is nothing left to release (the server drops our grabs).
    connect(QCoreApplication::instance(), &QObject::destroyed, this, [this] {
        FConnection = nullptr;
        FGrabs.clear();
    });
}

X11HotKeyService::~X11HotKeyService() {
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    unregisterAll();
    xcb_key_symbols_free(FKeySymbols);
}

// Alt and Num Lock sit on whichever ModN the keymap puts them; look them up
// rather than assume Mod1 and Mod2.
void X11HotKeyService::readModifierMasks() {
    FAltMask = XCB_MOD_MASK_1;
    FNumLockMask = 0;
    ReplyPtr<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(FConnection, xcb_get_modifier_mapping(FConnection), nullptr),
        &std::free);
    if (!mapping)
        return;
    const std::vector<uint8_t> numLockKeys = keycodesOf(XK_Num_Lock);
    std::vector<uint8_t> altKeys = keycodesOf(XK_Alt_L);
    const std::vector<uint8_t> altRight = keycodesOf(XK_Alt_R);
    altKeys.insert(altKeys.end(), altRight.begin(), altRight.end());
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const uint8_t key = keys[modifier * perModifier + i];
            if (key == 0)
                continue;
            const auto mask = static_cast<uint16_t>(1u << modifier);
            if (std::ranges::find(numLockKeys, key) != numLockKeys.end())
                FNumLockMask = mask;
            if (modifier >= 3 && std::ranges::find(altKeys, key) != altKeys.end())
                FAltMask = mask;
        }
    }
}

uint16_t X11HotKeyService::modifierMask(int modifiers) const {
    uint16_t mask = 0;
    if (modifiers & HkAlt)
        mask |= FAltMask;
    if (modifiers & HkCtrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & HkShift)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

std::vector<uint16_t> X11HotKeyService::lockVariants() const {
    std::vector<uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (FNumLockMask != 0) {
        variants.push_back(FNumLockMask);
        variants.push_back(static_cast<uint16_t>(FNumLockMask | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

std::vector<uint8_t> X11HotKeyService::keycodesOf(uint32_t keysym) const {
    std::vector<uint8_t> result;
    if (!FKeySymbols || keysym == 0)
        return result;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(FKeySymbols, keysym);
    for (xcb_keycode_t* code = codes; code && *code != XCB_NO_SYMBOL; ++code)
        if (std::ranges::find(result, *code) == result.end())
            result.push_back(*code);
    std::free(codes);
    return result;
}

int X11HotKeyService::idHolding(const Grab& grab) const {
    for (const auto& [id, held] : FGrabs) {
        if (held.mask != grab.mask)
            continue;
        for (uint8_t code : grab.keycodes)
            if (std::ranges::find(held.keycodes, code) != held.keycodes.end())
                return id;
    }
    return -1;
}

RegisterResult X11HotKeyService::registerHotKey(int id, int modifiers, int qtKey) {
    const QString name = HotKeyDisplayText(modifiers, qtKey);
    if (!FConnection)
        return RegisterResult::Failure(NoHotKeyService::UnavailableReason());
    const uint32_t keysym = QtKeyToKeysym(qtKey);
    if (keysym == 0)
        return RegisterResult::Failure(QStringLiteral("%1 cannot be used as a hot key").arg(name));
    Grab grab{modifierMask(modifiers), keycodesOf(keysym)};
    if (grab.keycodes.empty())
        return RegisterResult::Failure(QStringLiteral("no key of this keyboard gives %1").arg(name));
    const auto own = FGrabs.find(id);
    if (own != FGrabs.end() && own->second.mask == grab.mask && own->second.keycodes == grab.keycodes)
        return RegisterResult::Success();
    // Overlapping its own old key: the old one has to go before the new can be grabbed.
    if (idHolding(grab) == id)
        unregisterHotKey(id);
    const int holder = idHolding(grab);
    if (holder >= 0)
        return RegisterResult::Failure(
            QStringLiteral("%1 is already used by another hot key of this program").arg(name));
    const uint8_t error = grabAll(grab);
    if (error != 0) {
        // All lock states or none: a key that works only with Num Lock off
        // would look registered and then fail the user.
        ungrabAll(grab);
        if (error == kBadAccess)
            return RegisterResult::Failure(
                QStringLiteral("%1 is already taken by another program").arg(name));
        return RegisterResult::Failure(
            QStringLiteral("the X server refused %1 (error %2)").arg(name).arg(error));
    }
    // The old key is let go only now, so a refused change leaves it working.
    unregisterHotKey(id);
    FGrabs[id] = std::move(grab);
    return RegisterResult::Success();
}

uint8_t X11HotKeyService::grabAll(const Grab& grab) {
    std::vector<xcb_void_cookie_t> cookies;
    for (uint32_t root : FRoots)
        for (uint8_t keycode : grab.keycodes)
            for (uint16_t lock : lockVariants())
                cookies.push_back(xcb_grab_key_checked(FConnection, 0, root, grab.mask | lock, keycode,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    uint8_t firstError = 0;
    for (const xcb_void_cookie_t& cookie : cookies) {
        ReplyPtr<xcb_generic_error_t> error(xcb_request_check(FConnection, cookie), &std::free);
        if (error && firstError == 0)
            firstError = error->error_code;
    }
    return firstError;
}

// Ungrabbing releases only this client's grabs, so it is safe for keys
// another client holds. The round trip at the end makes the release final
// before we return: a program that grabs the key next must get it.
void X11HotKeyService::ungrabAll(const Grab& grab) {
    for (uint32_t root : FRoots)
        for (uint8_t keycode : grab.keycodes)
            for (uint16_t lock : lockVariants())
                xcb_ungrab_key(FConnection, keycode, root, grab.mask | lock);
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}

void X11HotKeyService::unregisterHotKey(int id) {
    auto it = FGrabs.find(id);
    if (it == FGrabs.end())
        return;
    if (FConnection)
        ungrabAll(it->second);
    FGrabs.erase(it);
}

void X11HotKeyService::unregisterAll() {
    while (!FGrabs.empty())
        unregisterHotKey(FGrabs.begin()->first);
}

bool X11HotKeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || FGrabs.empty())
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    const auto locks = static_cast<uint16_t>(XCB_MOD_MASK_LOCK | FNumLockMask);
    const auto mask = static_cast<uint16_t>(press->state & kModifierBits & ~locks);
    for (const auto& [id, grab] : FGrabs) {
        if (grab.mask == mask && std::ranges::find(grab.keycodes, press->detail) != grab.keycodes.end()) {
            // Delivered from the event loop rather than from inside Qt's event
            // dispatch, so a handler may close windows or this service.
            QMetaObject::invokeMethod(
                this, [this, id = id] { Q_EMIT activated(id); }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}
