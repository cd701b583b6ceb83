// The main window's global hot keys.
#include "ui/ticker/Main.h"

#include "core/AppGlobals.h"
#include "core/log/RunLog.h"
#include "core/settings/DataFiles.h"
#include "core/settings/SettingsStore.h"
#include "core/util/HotKeyText.h"
#include "platform/HotKeyShortcut.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/MainActions.h"
#include "ui/ticker/RunLogLines.h"

#include <QApplication>
#include <QDateTime>

namespace {
const QString kReportWhere = QStringLiteral("TFMain.RegisterHotKeys");

void ReportLine(const QString& text) {
    WriteLog(kReportWhere + QStringLiteral(": ") + text);
    RunLogLines().Add(FormatErrorLine(QDateTime::currentDateTime(), kReportWhere, text));
}
} // namespace

// The global key triggers the command of its action-table row.
std::function<void()> TFMain::HotKeyAction(THotKey key) {
    const TActionRow* row = ActionRowForHotKey(key);
    if (!row)
        return {};
    return row->HotKeyHandler ? row->HotKeyHandler(*this) : row->Handler(*this);
}

void TFMain::RegisterHotKeys() {
    if (!FHotKeys) {
        FHotKeys = FEnv.HotKeys ? FEnv.HotKeys(this) : CreateHotKeyService(this);
        connect(FHotKeys.get(), &HotKeyService::activated, this, &TFMain::OnHotKey);
        connect(FHotKeys.get(), &HotKeyService::bindingsChanged, this, [this] { TakeDesktopBindings(true); });
    }
    FHotKeyFailures.clear();
    for (const THotKeyDef& def : HotKeyDefs()) {
        const int id = int(def.Key);
        FHotKeyOk[size_t(id)] = false;
        // A key for a window that does not exist would only take it from other programs.
        if (!HotKeyAction(def.Key)) {
            FHotKeys->unregisterHotKey(id);
            continue;
        }
        const QString text = ReadHotKeyText(def.Key);
        FHotKeys->describeKey(id, QString::fromLatin1(def.Setting),
                              ActionRowForHotKey(def.Key)->HotKeyCaption);
        const RegisterResult result = RegisterShortcut(*FHotKeys, id, text);
        FHotKeyOk[size_t(id)] = result.ok;
        if (!result.ok)
            FHotKeyFailures.append(
                QStringLiteral("%1 (%2): %3").arg(text, QString::fromLatin1(def.Setting), result.reason));
    }
    ReportHotKeyFailures(FHotKeyFailures, FHotKeys->available());
    // Where the desktop assigns the keys, a key works once it says so; a key
    // asked for before keeps the verdict it had.
    if (FHotKeys->desktopAssignsKeys())
        TakeDesktopBindings(false);
}

// Every key that failed goes to the run log. The user hears of keys that
// another program holds once, in one message; a desktop without global hot
// keys at all is noted in the run log only, as nothing can be done about it.
void TFMain::ReportHotKeyFailures(const QStringList& failures, bool available) {
    if (failures.isEmpty())
        return;
    if (!available) {
        ReportLine(failures.first().section(QStringLiteral(": "), 1));
        return;
    }
    for (const QString& failure : failures)
        ReportLine(failure);
    const QString text =
        QStringLiteral("下列全局热键未能注册，按下时不会起作用：\n") + failures.join(QLatin1Char('\n'));
    // Shown from the event loop, so the start-up is not held up by the box.
    QMetaObject::invokeMethod(
        this, [text] { InfoMsgBox(text); }, Qt::QueuedConnection);
}

RegisterResult TFMain::ChangeHotKey(THotKey key, const QString& text) {
    int modifiers = 0;
    int qtKey = 0;
    if (!ShortCutToHotKey(text, modifiers, qtKey))
        return RegisterResult::Failure(
            QStringLiteral("\"%1\" is not a shortcut this program knows").arg(text));
    if (!FHotKeys || !HotKeyAction(key))
        return RegisterResult::Success();
    const RegisterResult result = FHotKeys->registerHotKey(int(key), modifiers, qtKey);
    if (result.ok && !FHotKeys->desktopAssignsKeys())
        FHotKeyOk[size_t(key)] = true;
    return result;
}

// The desktop's verdict on the keys it assigns: a key works when it was
// given one (its own or another), and a key it refused is reported as one
// that could not be registered, once. A key the program could not even ask
// for keeps the failure its registration gave.
void TFMain::TakeDesktopBindings(bool reportNew) {
    QStringList failures;
    for (const THotKeyDef& def : HotKeyDefs()) {
        const HotKeyBinding binding = FHotKeys->binding(int(def.Key));
        const QString tag = QStringLiteral(" (%1): ").arg(QString::fromLatin1(def.Setting));
        if (binding.state == HotKeyBinding::State::None) {
            for (const QString& line : FHotKeyFailures)
                if (line.contains(tag))
                    failures.append(line);
            continue;
        }
        FHotKeyOk[size_t(def.Key)] = binding.works();
        if (binding.state == HotKeyBinding::State::Refused)
            failures.append(ReadHotKeyText(def.Key) + tag + binding.reason);
    }
    QStringList fresh;
    for (const QString& line : failures)
        if (!FHotKeyFailures.contains(line))
            fresh.append(line);
    FHotKeyFailures = failures;
    if (reportNew)
        ReportHotKeyFailures(fresh, true);
}

void TFMain::UnregisterHotKeys() {
    if (FHotKeys)
        FHotKeys->unregisterAll();
    FHotKeyOk.fill(false);
}

void TFMain::OnHotKey(int id) {
    if (id < 0 || id >= kHotKeyCount || !FHotKeyOk[size_t(id)])
        return;
    if (const auto action = HotKeyAction(THotKey(id)))
        action();
}

void TFMain::ToggleDetailSection(int n) {
    const QString key = QStringLiteral("lotD%1").arg(n);
    const QString section = QStringLiteral("LastInfo");
    SettingsStore().SetBoolValue(section, key, !SettingsStore().BoolValue(section, key, true));
    if (const auto rebuild = Openers().Command(QStringLiteral("RebuildDetailLayout")))
        rebuild();
}

// The ticker and the market windows hide; alert pop-ups close.
void TFMain::HideAll() {
    QList<QWidget*> windows{this};
    windows += Openers().WindowsHiddenByHideAll();
    for (QWidget* w : windows) {
        if (w && w->isVisible())
            w->hide();
    }
    CloseAlertPopups();
}

void CloseAlertPopups() {
    // Closing one pop-up may bring up or move others, so the search repeats,
    // as often as there were pop-ups at the start plus one.
    const auto findPopup = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qstrcmp(w->metaObject()->className(), "TFMsg") == 0)
                return w;
        }
        return nullptr;
    };
    int rounds = 1;
    for (QWidget* w : QApplication::topLevelWidgets())
        rounds += qstrcmp(w->metaObject()->className(), "TFMsg") == 0 ? 1 : 0;
    while (rounds-- > 0 && !AppClosing) {
        QWidget* popup = findPopup();
        if (!popup)
            return;
        popup->close();
        QCoreApplication::processEvents();
    }
}
