#pragma once
// The window table: every window of the program after the main window, one
// row each, in the fixed start-up order. The start-up writes each row's name
// to the run log right before it makes the window, enters the window into
// Openers() under that name with the row's flags, and at shut-down destroys
// the windows in the reverse order. Whatever else a window offers the others
// (openers for a security, commands, conditions) its factory puts into
// Openers() itself.
//
// Adding a window: write its class, add its row here at its place in the
// order, and add its commands to the action table (ui/ticker/MainActions).
// Nothing else changes.

#include "ui/base/Openers.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TFMain;
class TStockGridModel;
class TStockList;

// What a window's factory may use.
struct TWindowContext {
    TFMain& Main;
    TStockList& Quotes;
    // The grid model is made after the windows, so it is reached through a getter.
    std::function<TStockGridModel*()> Grid;
};

struct TWindowRow {
    // The component name: the run-log trace and the key in Openers().
    const char* Name;
    std::function<std::unique_ptr<QWidget>(TWindowContext& context)> Create;
    TWindowFlags Flags = {};
};

// The rows after "FMain", which the start-up makes first itself.
const std::vector<TWindowRow>& WindowTable();

// The modal dialogs that other windows open for a security ("ShowStockPro").
void RegisterDialogOpeners();
