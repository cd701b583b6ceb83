#include "platform/HotKeyService.h"

#include "core/util/HotKeyText.h"

#include <QKeySequence>

// CreateHotKeyService belongs to the backend that CMake chose (x11/ or win/).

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
