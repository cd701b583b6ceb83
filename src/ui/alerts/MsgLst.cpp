/*
 * Shows the alerts the quote worker queues, as a list of read and unread messages with buttons
 * that lead to other windows. The constructor registers the box with the alert queue. Each
 * remindsQueued signal then runs TakeQueuedReminds, and ReceiveRemind either shows a pop-up or
 * files an unread copy in FMsgLst. Every change to FMsgLst calls back into ItemChange. ItemChange
 * keeps the list widget row for row with FMsgLst, recolours the entries by read state and emits
 * trayFlashingChanged. The opener buttons stay hidden while their opener yields no callable; this
 * is checked at construction and on each show.
 */
#include "ui/alerts/MsgLst.h"

#include "core/alerts/AlertQueue.h"
#include "core/settings/Settings.h"
#include "ui/alerts/Msg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A read entry is drawn in the grey of an active window border.
const QColor kReadColor(180, 180, 180);
const QColor kUnreadColor(Qt::black);
} // namespace

TFMsgLst::TFMsgLst() : TFBas(QStringLiteral("FMsgLst")) {
    setWindowTitle(QStringLiteral("自选股异动消息盒子"));
    resize(380, 320);

    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lstMsg"));
    // The clicked row is used as an index into FMsgLst. This works because RebuildList adds one
    // item per message, in the list's order.
    connect(FList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FMsgLst.UpdateReadedAt(FList->row(item)); });

    auto* clear = new QPushButton(QStringLiteral("清除消息"), this);
    clear->setObjectName(QStringLiteral("btnClear"));
    connect(clear, &QPushButton::clicked, this, [this] { FMsgLst.DeleteAll(); });
    auto* allRead = new QPushButton(QStringLiteral("全部已读"), this);
    allRead->setObjectName(QStringLiteral("btnAllRead"));
    connect(allRead, &QPushButton::clicked, this, [this] { FMsgLst.UpdateAllReaded(); });

    auto* row = new QHBoxLayout;
    row->addWidget(clear);
    row->addWidget(allRead);
    // This one table creates every opener button and, through FOpenerButtons, decides each
    // button's later visibility.
    const struct {
        const char* name;
        const char16_t* caption;
        TOpenerOf opener;
        bool forSelection; // false: opens without naming a security
    } openers[] = {
        {"btnTimeMap", u"分时图", ShowTimeMap, true},
        {"btnKMap", u"K线图", ShowKMap, true},
        // Shows the detail window as it is: neither its security nor the
        // ticker's current one changes (the pop-up's "明细" does change both).
        {"btnDetail", u"明细", ShowDetailInfo, false},
        {"btnSurvey", u"概况", ShowStockSurvey, true},
        {"btnLX", u"相关", ShowStockLX, true},
    };
    for (const auto& o : openers) {
        auto* button = new QPushButton(QString::fromUtf16(o.caption), this);
        button->setObjectName(QLatin1String(o.name));
        connect(button, &QPushButton::clicked, this,
                [this, opener = o.opener, forSel = o.forSelection] { OpenSelected(opener, forSel); });
        row->addWidget(button);
        FOpenerButtons.push_back({button, o.opener});
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    layout->addLayout(row);
    // Buttons whose opener is unset start hidden.
    RefreshOpenerButtons();

    // The callback and the signal connection are in place before SetRemindReceiver(true), so
    // reminds taken from the queue reach ReceiveRemind, and the list changes they cause reach
    // ItemChange.
    FMsgLst.SetOnItemChangeNotify([this] { ItemChange(); });
    auto& queue = TAlertQueue::instance();
    connect(&queue, &TAlertQueue::remindsQueued, this, &TFMsgLst::TakeQueuedReminds);
    queue.SetRemindReceiver(true);
}

TFMsgLst::~TFMsgLst() {
    TAlertQueue::instance().SetRemindReceiver(false);
    // Later changes to FMsgLst, a member that outlives this body, no longer call ItemChange on a
    // box being destroyed.
    FMsgLst.SetOnItemChangeNotify({});
}

void TFMsgLst::TakeQueuedReminds() {
    for (const TRemindMsg& msg : TAlertQueue::instance().TakeReminds())
        ReceiveRemind(msg);
}

void TFMsgLst::ReceiveRemind(const TRemindMsg& msg) {
    // The notice goes out for every remind, whichever way RemindType then routes it.
    FNotices.Send(msg);
    if (Settings()->RemindType == 0) {
        // A pop-up remind is not filed, so neither the box nor the tray flashing changes.
        ShowMsgPopup(msg.MsgType, msg.id, msg.Msg, msg.ChangeWay);
        return;
    }
    TRemindMsg filed = msg;
    // A filed copy always starts unread, whatever flag the incoming message carried.
    filed.Readed = false;
    FMsgLst.Add(filed);
}

// Every change of the messages goes through the list, which calls this.
// Marking read keeps the entries (a click handler is still using its item);
// adding and removing rebuild them.
void TFMsgLst::ItemChange() {
    if (FList->count() != FMsgLst.Count())
        RebuildList();
    RefreshEntryColors();
    // This is emitted after every change, even when the unread state stayed the same.
    Q_EMIT trayFlashingChanged(HasUnread());
}

void TFMsgLst::RebuildList() {
    // The selection is restored by row, not by message. If earlier messages were removed, the same
    // row now holds another message; if the row is past the new end, nothing stays selected.
    const int selected = FList->currentRow();
    FList->clear();
    for (int i = 0; i < FMsgLst.Count(); ++i) {
        const TRemindMsg& m = FMsgLst.At(i);
        QString text = m.Name + QLatin1Char(' ') + m.Msg;
        // Windows line ends in the message become single newlines in the entry text.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        auto* item = new QListWidgetItem(text, FList);
        // The message id rides on the item so SelectedID can read it back.
        item->setData(Qt::UserRole, m.id);
    }
    if (selected >= 0 && selected < FList->count())
        FList->setCurrentRow(selected);
}

void TFMsgLst::RefreshEntryColors() {
    // The loop is bounded by both counts, so the widget and the list never go out of range against
    // each other.
    for (int i = 0; i < FList->count() && i < FMsgLst.Count(); ++i)
        FList->item(i)->setForeground(FMsgLst.At(i).Readed ? kReadColor : kUnreadColor);
}

QString TFMsgLst::SelectedID() const {
    const QListWidgetItem* item = FList->currentItem();
    // A current item that is not selected, such as after a click deselected it, counts as no
    // selection.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

void TFMsgLst::OpenSelected(TOpenerOf opener, bool forSelection) {
    const auto open = opener();
    // An opener that yields an empty callable does nothing.
    if (!open)
        return;
    if (!forSelection) {
        open(QString());
        return;
    }
    // Without a selected message, a button that needs a security does nothing.
    if (const QString id = SelectedID(); !id.isEmpty())
        open(id);
}

void TFMsgLst::RefreshOpenerButtons() {
    for (const OpenerButton& b : FOpenerButtons)
        b.button->setVisible(bool(b.opener()));
}

void TFMsgLst::showEvent(QShowEvent* event) {
    // Openers can be set after the box is built, so visibility is checked again on every show.
    RefreshOpenerButtons();
    TFBas::showEvent(event);
}

void TFMsgLst::ShowBox() {
    show();
    // If the box is already visible, raise still brings it in front of other windows.
    raise();
}

void TFMsgLst::ToggleBox() {
    if (isVisible())
        hide();
    else
        ShowBox();
}

bool TFMsgLst::ShowOnTrayClick() {
    // It returns false both when nothing is unread and when the box is already open, leaving the
    // click to the caller.
    if (!HasUnread() || isVisible())
        return false;
    ShowBox();
    return true;
}
