#pragma once
// The message boxes of the watch-list and cost dialogs: caption "提示信息",
// the information box adds "．" to its text and the error box "！". Tests
// capture them instead of showing a modal box.

#include <QString>
#include <functional>

enum class TDialogMsgKind { Info, Error };

// Receives every box the dialogs would show (text without the added mark).
using TDialogMsgSink = std::function<void(TDialogMsgKind kind, const QString& text)>;

// An empty sink shows real boxes again. Returns the previous sink.
TDialogMsgSink SetDialogMsgSink(TDialogMsgSink sink);

void DialogInfoBox(const QString& text);
void DialogErrorBox(const QString& text);
