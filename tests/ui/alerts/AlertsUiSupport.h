#pragma once
// Shared pieces of the alert window tests: one QApplication for the program,
// settings put back after each test, and answers to modal message boxes.

#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ScopedSettings {
public:
    ScopedSettings() : FSaved(*Settings()) {}
    ~ScopedSettings() { SetSettings(FSaved); }
    template <class F> void Change(F change) {
        TSettings s = *Settings();
        change(s);
        SetSettings(s);
    }

private:
    TSettings FSaved;
};

// Records the text of the next modal message box and presses `button` on it.
// Call before the action that opens the box.
// It gives up after 5 s without a box.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button);
    ~MessageBoxAnswer();
    bool Seen() const { return FState->seen; }
    const QString& Text() const { return FState->text; }

private:
    struct State {
        QMessageBox::StandardButton button = QMessageBox::Ok;
        bool seen = false;
        bool done = false;
        int pollsLeft = 500;
        QString text;
    };
    static void Poll(const std::shared_ptr<State>& state);
    std::shared_ptr<State> FState;
};

// Runs the event loop until done() or 5 s have passed.
bool WaitFor(const std::function<bool()>& done);
