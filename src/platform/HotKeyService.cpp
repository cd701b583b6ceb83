#include "platform/HotKeyService.h"

#include "core/util/HotKeyText.h"
#include "platform/NoHotKeyService.h"
#include "platform/win/WinHotKeyService.h"
#include "platform/x11/X11HotKeyService.h"

#include <QKeySequence>

std::unique_ptr<HotKeyService> CreateHotKeyService(QObject* parent) {
#ifdef Q_OS_WIN
    return std::make_unique<WinHotKeyService>(parent);
#else
    if (auto x11 = X11HotKeyService::Create(parent))
        return x11;
    return std::make_unique<NoHotKeyService>(parent);
#endif
}

QString HotKeyDisplayText(int modifiers, int qtKey) {
    const QString stored = HotKeyToShortCut(modifiers, qtKey);
    if (!stored.isEmpty())
        return stored;
    // Keys the settings cannot name still need a name in a message.
    int combined = qtKey;
    if (modifiers & HkShift)
        combined |= Qt::ShiftModifier;
    if (modifiers & HkCtrl)
        combined |= Qt::ControlModifier;
    if (modifiers & HkAlt)
        combined |= Qt::AltModifier;
    return QKeySequence(combined).toString(QKeySequence::PortableText);
}
