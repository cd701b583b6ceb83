/*
 * Keeps four name-keyed tables (windows with their flags, security openers, commands, conditions)
 * in one object for the whole program. Setting an empty entry removes it, each change emits
 * changed(), and lookups of an absent name return null or an empty function. The free functions
 * build the program-wide openers from these entries at the moment they are called.
 */
#include "ui/base/Openers.h"

namespace {
// An absent name gives a default-constructed value: an empty function, which callers test before
// calling.
template <class Map> typename Map::mapped_type Find(const Map& map, const QString& name) {
    const auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type() : it->second;
}

template <class Map, class Value> void Put(Map& map, const QString& name, Value value) {
    // An empty function erases the name, so no entry ever holds one.
    if (value)
        map[name] = std::move(value);
    else
        map.erase(name);
}
} // namespace

TOpeners& TOpeners::Instance() {
    static TOpeners openers;
    return openers;
}

TOpeners& Openers() {
    return TOpeners::Instance();
}

void TOpeners::AddWindow(const QString& name, QWidget* window, TWindowFlags flags) {
    // Passing null removes the window; replacing an entry also replaces its flags.
    if (window)
        FWindows[name] = TWindowEntry{window, flags};
    else
        FWindows.erase(name);
    Q_EMIT changed();
}

QWidget* TOpeners::Window(const QString& name) const {
    const auto it = FWindows.find(name);
    // The QPointer is null once the window is destroyed, even though its entry stays.
    return it == FWindows.end() ? nullptr : it->second.Window.data();
}

QList<QWidget*> TOpeners::WindowsHiddenByHideAll() const {
    QList<QWidget*> windows;
    for (const auto& [name, entry] : FWindows)
        if (entry.Flags.HiddenByHideAll && entry.Window)
            windows.append(entry.Window);
    return windows;
}

bool TOpeners::QuotesWantedByAWindow() const {
    for (const auto& [name, entry] : FWindows)
        if (entry.Flags.KeepsQuotesWanted && entry.Window && entry.Window->isVisible())
            return true;
    return false;
}

void TOpeners::SetStockOpener(const QString& name, TStockOpener opener) {
    Put(FStockOpeners, name, std::move(opener));
    Q_EMIT changed();
}

TOpeners::TStockOpener TOpeners::StockOpener(const QString& name) const {
    return Find(FStockOpeners, name);
}

void TOpeners::SetCommand(const QString& name, TCommand command) {
    Put(FCommands, name, std::move(command));
    Q_EMIT changed();
}

TOpeners::TCommand TOpeners::Command(const QString& name) const {
    return Find(FCommands, name);
}

void TOpeners::SetCondition(const QString& name, TCondition condition) {
    Put(FConditions, name, std::move(condition));
    Q_EMIT changed();
}

TOpeners::TCondition TOpeners::Condition(const QString& name) const {
    return Find(FConditions, name);
}

void TOpeners::Clear() {
    FWindows.clear();
    FStockOpeners.clear();
    FCommands.clear();
    FConditions.clear();
    // One changed() for the whole clear, not one per entry.
    Q_EMIT changed();
}

TOpeners::TStockOpener ShowDetailInfo() {
    return Openers().StockOpener(QStringLiteral("ShowDetailInfo"));
}

TOpeners::TStockOpener SelectAndShowDetailInfo() {
    TOpeners::TStockOpener show = ShowDetailInfo();
    // Without a detail opener the result is empty, so a caller leaves out what it would offer.
    if (!show)
        return {};
    // The detail opener is captured now, but "SelectStock" is looked up at each call, and when it
    // is absent the detail window opens all the same.
    return [show](const QString& stockId) {
        if (!stockId.isEmpty())
            if (const auto select = Openers().StockOpener(QStringLiteral("SelectStock")))
                select(stockId);
        show(stockId);
    };
}

TOpeners::TStockOpener ShowTimeMap() {
    return Openers().StockOpener(QStringLiteral("ShowTimeMap"));
}

TOpeners::TStockOpener ShowKMap() {
    return Openers().StockOpener(QStringLiteral("ShowKMap"));
}

TOpeners::TStockOpener ShowStockSurvey() {
    return Openers().StockOpener(QStringLiteral("ShowStockSurvey"));
}

TOpeners::TStockOpener ShowStockLX() {
    return Openers().StockOpener(QStringLiteral("ShowStockLX"));
}

void ShowAndRaise(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void ToggleWindow(QWidget* window) {
    if (!window)
        return;
    if (window->isVisible())
        window->hide();
    else
        ShowAndRaise(window);
}

TOpeners::TStockOpener ShowsWindowFor(QWidget* window, TOpeners::TStockOpener setStock) {
    // The QPointer lets the opener outlive its window: once the window is gone, a call only sets
    // the security.
    return [w = QPointer<QWidget>(window), set = std::move(setStock)](const QString& stockId) {
        if (!stockId.isEmpty() && set)
            set(stockId);
        // A window already visible is neither raised nor activated.
        if (w && !w->isVisible())
            ShowAndRaise(w);
    };
}
