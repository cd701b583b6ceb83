#pragma once

#include "support/TestSupport.h"
// Shared pieces of the dialog tests: the application object, captured message
// boxes, settings put back after each test, and acting on a modal dialog
// once its own event loop runs.

#include "core/settings/Settings.h"
#include "ui/base/MsgBoxes.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

struct TCapturedMsg {
    TMsgBoxKind Kind;
    QString Text;
    bool operator==(const TCapturedMsg&) const = default;
};

// Records the boxes the dialogs would show while it lives.
class MsgCapture {
public:
    MsgCapture();
    ~MsgCapture();
    QList<TCapturedMsg> Msgs;
    QStringList Texts() const;
};

// Runs `action` with the modal window as soon as one is shown. Call before
// exec(); the action runs inside the dialog's event loop.
void WhenModal(std::function<void(QWidget*)> action);

// Runs the event loop until done() holds or 10 s have passed; returns done().
bool SpinUntil(const std::function<bool()>& done);
