/*
 * Builds one row per hot key that has an action row: caption, THotKeyEdit and a red reason label.
 * "应用" compares each editor with the stored text and asks the main window to re-register only the
 * differing keys. It then writes the accepted ones to the HotKey section in one call. Reason
 * labels show start-up failures or, where the desktop assigns keys, the desktop's binding state,
 * refreshed on bindingsChanged.
 */
#include "ui/settings/HotKeyPage.h"

#include "core/settings/SettingsStore.h"
#include "ui/settings/HotKeyEdit.h"
#include "ui/ticker/Main.h"
#include "ui/ticker/MainActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("HotKey");

QString SettingName(THotKey key) {
    return QString::fromLatin1(HotKeyDef(key).Setting);
}

QString RefusedText(const QString& wanted, const QString& reason, const QString& kept) {
    return QStringLiteral("%1 未能使用（%2），仍为 %3").arg(wanted, reason, kept);
}

// Any other state gives empty text, which clears the label.
QString BindingText(const HotKeyBinding& binding) {
    switch (binding.state) {
    case HotKeyBinding::State::Pending:
        return QStringLiteral("等待桌面分配");
    case HotKeyBinding::State::Changed:
        return QStringLiteral("桌面改为 %1").arg(binding.trigger);
    case HotKeyBinding::State::Refused:
        return QStringLiteral("桌面未分配此热键（%1）").arg(binding.reason);
    default:
        return {};
    }
}
} // namespace

THotKeyPage::THotKeyPage(TFMain& main, QWidget* parent) : QWidget(parent), FMain(main) {
    auto* grid = new QGridLayout;
    for (const THotKeyDef& def : HotKeyDefs()) {
        const TActionRow* row = ActionRowForHotKey(def.Key);
        // A hot key without an action row gets no editor and is never applied.
        if (!row)
            continue;
        TRow r{def.Key, new THotKeyEdit, new QLabel};
        r.Edit->setObjectName(SettingName(def.Key));
        r.Edit->SetShortCut(ReadHotKeyText(def.Key));
        r.Reason->setObjectName(SettingName(def.Key) + QStringLiteral("Reason"));
        r.Reason->setTextFormat(Qt::PlainText);
        r.Reason->setStyleSheet(QStringLiteral("color: red"));
        // The grid row is the count of rows kept so far, so skipped keys leave no gaps.
        const int line = int(FRows.size());
        grid->addWidget(new QLabel(row->HotKeyCaption), line, 0);
        grid->addWidget(r.Edit, line, 1);
        grid->addWidget(r.Reason, line, 2);
        FRows.push_back(r);
    }
    auto* apply = new QPushButton(QStringLiteral("应用"));
    apply->setObjectName(QStringLiteral("btnApplyHotKey"));
    auto* defaults = new QPushButton(QStringLiteral("还原系统默认值"));
    defaults->setObjectName(QStringLiteral("btnDefaultHotKey"));
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(defaults, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(defaults);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    HotKeyService* service = FMain.HotKeys();
    if (service && service->desktopAssignsKeys()) {
        auto* note = new QLabel(QStringLiteral("这些全局热键由桌面分配：本程序只提出希望的按键，"
                                               "实际按键以桌面为准，可在桌面的系统设置中更改。"));
        note->setObjectName(QStringLiteral("lblDesktopAssignsKeys"));
        note->setWordWrap(true);
        layout->addWidget(note);
        connect(service, &HotKeyService::bindingsChanged, this, &THotKeyPage::ShowDesktopBindings);
    }
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
    // ShowDesktopBindings runs second: where the desktop assigns keys it overwrites every reason
    // label, start failures included.
    ShowStartFailures();
    ShowDesktopBindings();
}

QString THotKeyPage::DesktopBindingText(THotKey key) const {
    const HotKeyService* service = FMain.HotKeys();
    return service && service->desktopAssignsKeys() ? BindingText(service->binding(int(key))) : QString();
}

void THotKeyPage::ShowDesktopBindings() {
    const HotKeyService* service = FMain.HotKeys();
    if (!service || !service->desktopAssignsKeys())
        return;
    for (const TRow& r : FRows)
        r.Reason->setText(DesktopBindingText(r.Key));
}

// A key that could not be had when the program started says so from the start.
void THotKeyPage::ShowStartFailures() {
    for (const TRow& r : FRows) {
        // A start-up failure line names the key's setting inside this tag; the text after it
        // becomes the reason, and only while the key is still unregistered.
        const QString tag = QStringLiteral(" (%1): ").arg(SettingName(r.Key));
        for (const QString& failure : FMain.HotKeyFailures())
            if (failure.contains(tag) && !FMain.HotKeyRegistered(r.Key))
                r.Reason->setText(failure.section(tag, 1));
    }
}

QStringList THotKeyPage::Apply() {
    QList<TSettingsStore::TKeyValue> changed;
    QStringList failures;
    for (const TRow& r : FRows) {
        const QString wanted = r.Edit->ShortCut();
        const QString stored = ReadHotKeyText(r.Key);
        // An unchanged editor skips re-registration, so a working key is not dropped and taken
        // again.
        if (wanted == stored)
            continue;
        const RegisterResult result = FMain.ChangeHotKey(r.Key, wanted);
        // A refused key keeps the stored text in its editor and in config.ini; its reason line is
        // also returned to the caller.
        if (!result.ok) {
            r.Reason->setText(RefusedText(wanted, result.reason, stored));
            failures.append(r.Reason->text());
            r.Edit->SetShortCut(stored);
            continue;
        }
        r.Reason->setText(DesktopBindingText(r.Key));
        changed.append({SettingName(r.Key), wanted});
    }
    // All accepted keys are written in one call; when it fails, they stay registered for this run
    // and the next start uses the old ones.
    if (!changed.isEmpty() && !SettingsStore().SetValues(kSection, changed))
        failures.append(QStringLiteral("快捷键未能写入 config.ini，下次启动时仍为原来的设置。"));
    return failures;
}

QStringList THotKeyPage::RestoreDefaults() {
    for (const TRow& r : FRows)
        r.Edit->SetShortCut(QString::fromLatin1(HotKeyDef(r.Key).Default));
    return Apply();
}
