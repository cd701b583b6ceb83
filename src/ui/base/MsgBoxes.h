#pragma once
// The program's plain message boxes, all captioned "提示信息". The text is
// given without its final mark; each box adds its own: "．" for information,
// "！" for an error, "？" for a question.

#include <QString>
#include <functional>

void InfoMsgBox(const QString& text);
void ErrorBox(const QString& text);
// Yes/No; true for Yes.
bool AskBox(const QString& text);

QString MsgBoxCaption(); // "提示信息"

enum class TMsgBoxKind { Info, Error, Ask };
// Takes the place of the boxes while set (tests, and a run without a user):
// receives the kind and the text as given, and answers AskBox.
using TMsgBoxHook = std::function<bool(TMsgBoxKind kind, const QString& text)>;
void SetMsgBoxHook(TMsgBoxHook hook);
