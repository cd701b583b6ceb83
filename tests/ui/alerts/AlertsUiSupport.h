#pragma once

#include "support/TestSupport.h"
// Shared pieces of the alert window tests: one QApplication for the program,
// settings put back after each test, and answers to modal message boxes.

#include "core/settings/Settings.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Takes the place of the message boxes while it lives: records each box as
// its text with the mark the box would add, and answers questions.
class ScopedMsgBoxes {
public:
    explicit ScopedMsgBoxes(bool answer = true);
    ~ScopedMsgBoxes();
    void SetAnswer(bool answer) { FAnswer = answer; }
    const QStringList& Shown() const { return FShown; }

private:
    bool FAnswer;
    QStringList FShown;
};

// Runs the event loop until done() or 5 s have passed.
bool WaitFor(const std::function<bool()>& done);
