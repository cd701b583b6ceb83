#pragma once

#include "support/TestSupport.h"
// Shared pieces of the main-window tests: the application object, message
// boxes that record instead of waiting for a click, a hot-key backend that
// refuses chosen keys, and a main window on a private quote list whose quote
// requests are recorded instead of fetched.

#include "core/cycle/QuoteRequests.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "platform/HotKeyService.h"
#include "support/TestSupport.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/Main.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>

struct TShownBox {
    TMsgBoxKind Kind;
    QString Text;
};

// Records every message box; AskBox answers `Answer`.
class ScopedMsgBoxes {
public:
    ScopedMsgBoxes();
    ~ScopedMsgBoxes();
    QList<TShownBox> Shown;
    bool Answer = true;
};

// Registers every key except those listed as held by another program.
class FakeHotKeyService : public HotKeyService {
public:
    explicit FakeHotKeyService(QObject* parent = nullptr) : HotKeyService(parent) {}
    bool Available = true;
    QSet<QString> Held; // shortcut texts, e.g. "Alt+D"
    std::map<int, QString> Registered;

    bool available() const override { return Available; }
    RegisterResult registerHotKey(int id, int modifiers, int qtKey) override;
    void unregisterHotKey(int id) override { Registered.erase(id); }
    void unregisterAll() override { Registered.clear(); }
    void Press(int id) { Q_EMIT activated(id); }
};

// Quote requests of the cycles, recorded from the worker thread.
class RequestLog {
public:
    void Add(const TQuoteRequest& r);
    int Count() const;

private:
    mutable std::mutex FMutex;
    QList<TQuoteRequest> FRequests;
};

// Shows the window and waits until it is the active one: its keys work only then.
void ShowActive(QWidget& window);

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // A main window with a grid, as the start-up leaves it (not shown).
    std::unique_ptr<TFMain> NewMain(bool simulated = false);
    QString ConfigText() const;

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    ScopedMsgBoxes FBoxes;
    TStockList FQuotes;
    std::shared_ptr<RequestLog> FRequests = std::make_shared<RequestLog>();
    FakeHotKeyService* FHotKeys = nullptr; // owned by the window once registered
    QString FSaveName;
    QString FOpenName;
};
