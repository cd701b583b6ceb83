/*
 * Shared fixtures for the main-window tests. A gtest global environment gives the whole binary an
 * offscreen application. ScopedMsgBoxes hooks message boxes for its lifetime, and
 * FakeHotKeyService refuses keys listed in Held. MainWindowTest points registry values at its
 * private directory and resets global flags on setup and teardown. NewMain builds a TFMain wired
 * to the fixture's quote list, request log, fake hot keys and preset file-name answers.
 */
#include "MainTestSupport.h"
#include "support/OffscreenApplication.h"

#include "core/AppGlobals.h"
#include "core/settings/DataFiles.h"
#include "core/settings/RegistryValues.h"
#include "core/util/HotKeyText.h"
#include "ui/ticker/RunLogLines.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {
// Registered during static initialisation, so gtest sets up the application before any test runs;
// the pointer is kept only so the call has a target.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_main", false));
} // namespace

ScopedMsgBoxes::ScopedMsgBoxes() {
    // The hook captures this, so the object must stay where it is while the hook is installed.
    // Each box is appended to Shown, and the value of Answer at that moment is returned.
    SetMsgBoxHook([this](TMsgBoxKind kind, const QString& text) {
        Shown.append({kind, text});
        return Answer;
    });
}

ScopedMsgBoxes::~ScopedMsgBoxes() {
    // Installing an empty function drops the hook that refers to this object before the object is
    // destroyed.
    SetMsgBoxHook({});
}

RegisterResult FakeHotKeyService::registerHotKey(int id, int modifiers, int qtKey) {
    const QString text = HotKeyToShortCut(modifiers, qtKey);
    // The old registration for this id is dropped first, so a failed re-registration leaves the id
    // unregistered rather than keeping its earlier key.
    Registered.erase(id);
    if (!Available)
        return RegisterResult::Failure(QStringLiteral("hot keys are unavailable on this desktop"));
    // Held is matched against the text HotKeyToShortCut produces, so entries must be written in
    // that form, e.g. "Alt+D".
    if (Held.contains(text))
        return RegisterResult::Failure(text + QStringLiteral(" is already taken by another program"));
    Registered[id] = text;
    return RegisterResult::Success();
}

void RequestLog::Add(const TQuoteRequest& r) {
    // Add is called from the worker thread that sends requests while Count is read on the test
    // thread, so both take the mutex.
    std::lock_guard lock(FMutex);
    FRequests.append(r);
}

int RequestLog::Count() const {
    std::lock_guard lock(FMutex);
    return int(FRequests.size());
}

MainWindowTest::MainWindowTest() {
    // Settings stored as registry values go to registry.ini in the fixture's private directory;
    // the destructor passes an empty name to undo this.
    RedirectRegistryValues(FDir.file(QStringLiteral("registry.ini")));
    EnsureDataFiles();
    RunLogLines().Clear();
    // Both global flags are reset because an earlier test's PrepareClose or completed cycle may
    // have left them set.
    AppClosing = false;
    DataReady = false;
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

MainWindowTest::~MainWindowTest() {
    // Openers registered by a test refer to its local widgets, so they are cleared and the next
    // test starts with none.
    Openers().Clear();
    RedirectRegistryValues(QString());
    DataReady = false;
    AppClosing = false;
}

std::unique_ptr<TFMain> MainWindowTest::NewMain(bool simulated) {
    TMainEnvironment env;
    env.SimulatedData = simulated;
    env.Quotes = &FQuotes;
    // The lambda holds the log by shared_ptr rather than through this, so a worker still running
    // after the fixture ends keeps the log alive. Each comma-separated code gets a record under
    // the list's mutex, named from its last two characters: "sh600000" gets a name ending in "00".
    env.GroupSender = [log = FRequests](TStockList& list, const TQuoteRequest& r) {
        log->Add(r);
        std::lock_guard lock(list.mutex());
        for (const QString& id : r.codes.split(u',', Qt::SkipEmptyParts)) {
            TStockRec* rec = list.FindOrAdd(id);
            rec->SetStockID(id);
            rec->StockName = QStringLiteral("名") + id.right(2);
        }
    };
    env.HotKeys = [this](QObject* parent) {
        auto service = std::make_unique<FakeHotKeyService>(parent);
        // The raw pointer lets tests press keys or fill Held; ownership passes to the window with
        // the returned unique_ptr.
        FHotKeys = service.get();
        return service;
    };
    env.AskSaveFileName = [this] { return FSaveName; };
    env.AskOpenFileName = [this] { return FOpenName; };
    auto main = std::make_unique<TFMain>(std::move(env));
    // The grid is created here so every returned window has its grid model, as start-up would
    // leave it.
    main->CreateGrid();
    return main;
}

QString MainWindowTest::ConfigText() const {
    QFile file(ConfigIniFile());
    // A missing or unreadable config file yields an empty string rather than a failure.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
