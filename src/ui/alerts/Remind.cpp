/*
 * Implements the "提醒" dialog over the shared quote list. FIDs holds the identifiers of the A-share
 * entries, and FHasThreshold runs parallel to FList's rows. Choosing a row saves the shown
 * security's thresholds and settings, then loads the new security's labels and stored thresholds.
 * Thresholds are written twice: into the in-memory records under the list's mutex, and to
 * StockInfo.ini. The general settings go through SettingsStore. Entries are coloured red when
 * current, blue when a threshold is stored, and black otherwise.
 */
#include "ui/alerts/Remind.h"

#include "core/quote/StockInfoRecords.h"
#include "core/quote/StockRec.h"
#include "core/quote/UpDownColor.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/util/NumberRoutines.h"
#include "ui/base/MsgBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>
#include <mutex>

namespace {
// This is used by SaveSettings when the spin box value is not above zero.
constexpr int kDefaultCloseTime = 10;

QString ThresholdText(double v) {
    // An unset threshold shows as an empty field instead of a number.
    return IsThresholdSet(v) ? ShortestDecimal(v) : QString();
}

// A field that does not read as a number above -998 leaves the threshold off.
double FieldThreshold(const QLineEdit* field) {
    const double v = StrToFloatDef(field->text(), kThresholdUnset);
    return IsThresholdSet(v) ? v : kThresholdUnset;
}

// The user is told when thresholds did not reach the file: they would be
// gone at the next start.
void StoreThresholdsOrSay(const QStringList& ids, const QList<TThresholdValue>& values) {
    if (!StoreThresholds(ids, values))
        ErrorBox(QStringLiteral("提醒值无法保存：StockInfo.ini 写入失败"));
}

QList<TThresholdValue> ThresholdValues(double upTo, double dowTo, double upDowTo) {
    // Each key is paired with its value, in the same order for every write of all three
    // thresholds.
    return {{kUpToKey, upTo}, {kDowToKey, dowTo}, {kUpDowToKey, upDowTo}};
}

bool IsAShareID(const QString& id) {
    // The prefix test ignores case: an id beginning "SH" or "sz" counts, and any other entry is
    // left out of the dialog.
    return id.startsWith(QLatin1String("sh"), Qt::CaseInsensitive) ||
           id.startsWith(QLatin1String("sz"), Qt::CaseInsensitive);
}

// A record the decoder has only just created has no identifier yet ("-").
bool HasStockID(const TStockRec& rec) {
    return rec.StockID() != QLatin1String("-");
}

QLineEdit* NumberField(const char* name, QWidget* parent) {
    // Each field starts as "0" until ShowStock fills in stored values.
    auto* field = new QLineEdit(QStringLiteral("0"), parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

QPushButton* Button(const char16_t* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf16(caption), parent);
    button->setObjectName(QLatin1String(name));
    // Without auto-default, pressing Enter in a line edit does not press whichever button has
    // focus.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TFRemind::TFRemind(TStockList& list, const QString& curStock)
    : TFBasDialog(QStringLiteral("FRemind"), Qt::Dialog), FStocks(list) {
    setWindowTitle(QStringLiteral("提醒"));
    BuildControls();
    FillList();
    LoadSettingsControls();
    // A curStock that is not one of the A-share entries selects nothing; FShownID then stays empty
    // and no thresholds are saved.
    const int row = curStock.isEmpty() ? -1 : int(FIDs.indexOf(curStock));
    if (row >= 0) {
        FList->setCurrentRow(row);
        ShowStock(row);
    }
    RefreshEntryColors();
    // The connection comes last, so setting the initial row above does not run RowChosen and save
    // fields that were not yet loaded.
    connect(FList, &QListWidget::currentRowChanged, this, &TFRemind::RowChosen);
}

// A modal loop can end while the dialog is still open: the program's exit
// (Alt+Q) ends every running loop before the windows go. What the dialog
// shows is saved then as well, as by any other way of closing it.
TFRemind::~TFRemind() {
    if (isVisible())
        hide();
}

void TFRemind::Execute(TStockList& list, const QString& curStock) {
    TFRemind dialog(list, curStock);
    // exec blocks until the dialog closes. The dialog is destroyed on return, and its destructor
    // saves if it is still visible.
    dialog.exec();
}

void TFRemind::BuildControls() {
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lstStock"));
    QPalette palette = FList->palette();
    // The highlight is a light grey with red text, matching the red that RefreshEntryColors gives
    // the current row.
    palette.setColor(QPalette::HighlightedText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(230, 230, 230));
    FList->setPalette(palette);
    FFind = new QLineEdit(this);
    FFind->setObjectName(QStringLiteral("edtFind"));
    auto* find = Button(u"查找", "btnFind", this);
    connect(find, &QPushButton::clicked, this, &TFRemind::Find);

    FRemindAll = new QCheckBox(QStringLiteral("   全部自选股检测到股价有大变动提醒"), this);
    FRemindAll->setObjectName(QStringLiteral("chkRemindAll"));
    FAutoClose = new QCheckBox(this);
    FAutoClose->setObjectName(QStringLiteral("chkAutoClose"));
    FMsgShowLabel = new QLabel(QStringLiteral("消息显示"), this);
    FCloseTime = new QSpinBox(this);
    FCloseTime->setObjectName(QStringLiteral("spnCloseTime"));
    FCloseTime->setRange(5, 50);
    FCloseTimeLabel = new QLabel(QStringLiteral("秒钟内如果没有操作将自动关闭"), this);
    // Connected before LoadSettingsControls, so a checked setting already enables the related
    // controls.
    connect(FAutoClose, &QCheckBox::toggled, this, &TFRemind::EnableAutoClose);

    auto* typeBox = new QGroupBox(QStringLiteral("消息提示方式"), this);
    auto* popup = new QRadioButton(QStringLiteral("直接弹出消息"), typeBox);
    popup->setObjectName(QStringLiteral("rdoPopup"));
    auto* toBox = new QRadioButton(QStringLiteral("转到消息盒子"), typeBox);
    toBox->setObjectName(QStringLiteral("rdoMsgBox"));
    FRemindType = new QButtonGroup(this);
    // The button ids equal the RemindType values, so checkedId can be stored directly.
    FRemindType->addButton(popup, 0);
    FRemindType->addButton(toBox, 1);
    auto* typeLayout = new QHBoxLayout(typeBox);
    typeLayout->addWidget(popup);
    typeLayout->addWidget(toBox);

    auto* stockBox = new QGroupBox(QStringLiteral("自选个股达到值临时提醒   "), this);
    FPrice = new QLabel(stockBox);
    FPrice->setObjectName(QStringLiteral("lblPrice"));
    QFont big = FPrice->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    FPrice->setFont(big);
    FID = new QLabel(stockBox);
    FID->setObjectName(QStringLiteral("lblID"));
    FName = new QLabel(stockBox);
    FName->setObjectName(QStringLiteral("lblName"));
    FUpDown = new QLabel(stockBox);
    FUpDown->setObjectName(QStringLiteral("lblUpDown"));
    FUpDownAmt = new QLabel(stockBox);
    FUpDownAmt->setObjectName(QStringLiteral("lblUpDownAmt"));
    FUpTo = NumberField("edtUpTo", stockBox);
    FDowTo = NumberField("edtDowTo", stockBox);
    FUpDowTo = NumberField("edtUpDowTo", stockBox);
    auto* applyAll = Button(u"应用全部股票", "btnApplyAll", stockBox);
    connect(applyAll, &QPushButton::clicked, this, &TFRemind::ApplyUpDowToAll);
    auto* stockLayout = new QGridLayout(stockBox);
    stockLayout->addWidget(FPrice, 0, 0, 2, 1);
    stockLayout->addWidget(FID, 0, 1);
    stockLayout->addWidget(FName, 0, 2);
    stockLayout->addWidget(FUpDown, 1, 1);
    stockLayout->addWidget(FUpDownAmt, 1, 2);
    stockLayout->addWidget(new QLabel(QStringLiteral("股价涨到"), stockBox), 2, 0);
    stockLayout->addWidget(FUpTo, 2, 1);
    stockLayout->addWidget(new QLabel(QStringLiteral("股价跌到"), stockBox), 3, 0);
    stockLayout->addWidget(FDowTo, 3, 1);
    stockLayout->addWidget(new QLabel(QStringLiteral("股价日涨跌幅"), stockBox), 4, 0);
    stockLayout->addWidget(FUpDowTo, 4, 1);
    stockLayout->addWidget(new QLabel(QStringLiteral("%"), stockBox), 4, 2);
    stockLayout->addWidget(applyAll, 5, 1, 1, 2);

    auto* clearAll = Button(u"清除所有股票设置", "btnClearAll", this);
    connect(clearAll, &QPushButton::clicked, this, &TFRemind::ClearAll);
    auto* ok = Button(u"确定", "btnOK", this);
    // Both 确定 and 取消 only hide the dialog, and hiding saves, so 取消 keeps the changes as well.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    auto* cancel = Button(u"取消", "btnCancel", this);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    auto* apply = Button(u"应用", "btnApply", this);
    // 应用 saves without closing or changing the shown security.
    connect(apply, &QPushButton::clicked, this, &TFRemind::Save);

    auto* left = new QVBoxLayout;
    left->addWidget(FList);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(FFind);
    findRow->addWidget(find);
    left->addLayout(findRow);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(FAutoClose);
    closeRow->addWidget(FMsgShowLabel);
    closeRow->addWidget(FCloseTime);
    closeRow->addWidget(FCloseTimeLabel);
    closeRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(FRemindAll);
    right->addLayout(closeRow);
    right->addWidget(typeBox);
    right->addWidget(stockBox);
    right->addWidget(clearAll);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

void TFRemind::FillList() {
    {
        // The lock is held only while walking the records. RefreshThresholdMarks reads the file
        // after it is released.
        std::lock_guard lock(FStocks.mutex());
        for (int i = 0; i < FStocks.Count(); ++i) {
            const TStockRec* rec = FStocks.At(i);
            // Skipping non-A-share records here is what keeps FIDs and the list rows index for
            // index.
            if (!IsAShareID(rec->StockID()))
                continue;
            FIDs << rec->StockID();
            FList->addItem(rec->StockName);
        }
    }
    RefreshThresholdMarks();
}

void TFRemind::LoadSettingsControls() {
    const auto s = Settings();
    FRemindAll->setChecked(s->RemindAll);
    FAutoClose->setChecked(s->AutoCloseMsg);
    FCloseTime->setValue(s->CloseMsgTime);
    // Called directly because setChecked(false) on an unchecked box emits no toggled, so the time
    // controls would otherwise stay enabled.
    EnableAutoClose(s->AutoCloseMsg);
    // A RemindType other than 0 or 1 finds no button and leaves both unchecked; SaveSettings then
    // stores 0.
    if (QAbstractButton* b = FRemindType->button(s->RemindType))
        b->setChecked(true);
}

void TFRemind::EnableAutoClose(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(FMsgShowLabel), static_cast<QWidget*>(FCloseTime),
                       static_cast<QWidget*>(FCloseTimeLabel)})
        w->setEnabled(on);
}

void TFRemind::RowChosen(int row) {
    // Recolouring comes first, so the new current row turns red even when the same security is
    // chosen again.
    RefreshEntryColors();
    // Row -1 (no current row) and a row whose security is already shown do not save or reload.
    if (row < 0 || row >= FIDs.size() || FIDs[row] == FShownID)
        return;
    // The save runs while FShownID and the fields still belong to the previous security.
    Save();
    ShowStock(row);
}

void TFRemind::ShowStock(int row) {
    FShownID = FIDs[row];
    ShowStockLabels(FShownID);
    FUpTo->setText(ThresholdText(StoredThreshold(FShownID, kUpToKey)));
    FDowTo->setText(ThresholdText(StoredThreshold(FShownID, kDowToKey)));
    FUpDowTo->setText(ThresholdText(StoredThreshold(FShownID, kUpDowToKey)));
}

void TFRemind::ShowStockLabels(const QString& id) {
    const struct {
        QLabel* label;
        const char* field;
    } labels[] = {{FPrice, "CurrentPrice"},
                  {FID, "StockID"},
                  {FName, "StockName"},
                  {FUpDown, "UpDown"},
                  {FUpDownAmt, "UpDownAmt"}};
    // The record is read, and its colours are taken, under the same lock the quote worker uses.
    std::lock_guard lock(FStocks.mutex());
    const TStockRec* rec = FStocks.FindByStockID(id);
    for (const auto& l : labels) {
        const QString field = QLatin1String(l.field);
        // If the security is no longer in the list, the labels are emptied and drawn black.
        l.label->setText(rec ? rec->Value(field) : QString());
        const QColor color = rec ? QColor::fromRgb(GetStockFieldColor(*rec, field)) : QColor(Qt::black);
        l.label->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
    }
}

// Letter case counts, as in the identifiers and names the list holds.
void TFRemind::Find() {
    const QString text = FFind->text().trimmed();
    if (text.isEmpty())
        return;
    int row = -1;
    // All ids are searched before any name, and the first hit wins. For example, a text found in
    // row 7's id and in row 2's name selects row 7.
    for (int i = 0; i < FIDs.size() && row < 0; ++i)
        if (FIDs[i].contains(text))
            row = i;
    for (int i = 0; i < FList->count() && row < 0; ++i)
        if (FList->item(i)->text().contains(text))
            row = i;
    if (row >= 0)
        FList->setCurrentRow(row);
}

void TFRemind::hideEvent(QHideEvent* event) {
    // Spontaneous hides, which come from the window system rather than a hide() call, do not save.
    if (!event->spontaneous())
        Save();
    TFBasDialog::hideEvent(event);
}

void TFRemind::Save() {
    SaveSettings();
    // With no security shown, only the general settings are written.
    if (!FShownID.isEmpty())
        SaveShownThresholds();
}

void TFRemind::SaveSettings() {
    const bool saved = SettingsStore().Change([this](TSettings& s) {
        s.RemindAll = FRemindAll->isChecked();
        s.AutoCloseMsg = FAutoClose->isChecked();
        s.CloseMsgTime = FCloseTime->value() > 0 ? FCloseTime->value() : kDefaultCloseTime;
        // checkedId is -1 when no button is checked, and that is stored as 0.
        s.RemindType = qMax(0, FRemindType->checkedId());
    });
    if (!saved)
        ErrorBox(QStringLiteral("提醒设置无法保存：config.ini 写入失败"));
}

// The quote worker reads the thresholds under the list's lock, so they are
// written under it too.
void TFRemind::SaveShownThresholds() {
    // The fields are parsed before the lock is taken, so the lock covers only the record update.
    const double upTo = FieldThreshold(FUpTo);
    const double dowTo = FieldThreshold(FDowTo);
    const double upDowTo = FieldThreshold(FUpDowTo);
    {
        std::lock_guard lock(FStocks.mutex());
        // A security no longer in the list is still written to the file.
        if (TStockRec* rec = FStocks.FindByStockID(FShownID)) {
            rec->UpTo = upTo;
            rec->DowTo = dowTo;
            rec->UpDowTo = upDowTo;
        }
    }
    // The file is written after the lock is released, so the quote worker is not held up by disk
    // I/O.
    StoreThresholdsOrSay({FShownID}, ThresholdValues(upTo, dowTo, upDowTo));
    const qsizetype row = FIDs.indexOf(FShownID);
    if (row >= 0)
        FHasThreshold[size_t(row)] = IsThresholdSet(upTo) || IsThresholdSet(dowTo) || IsThresholdSet(upDowTo);
    RefreshEntryColors();
}

void TFRemind::ApplyUpDowToAll() {
    const QString text = FUpDowTo->text().trimmed();
    if (text.isEmpty()) {
        InfoMsgBox(QStringLiteral("请输入值"));
        return;
    }
    const double v = StrToFloatDef(text, kThresholdUnset);
    // A text that does not parse to a set threshold returns without a message.
    if (!IsThresholdSet(v))
        return;
    QStringList ids;
    {
        std::lock_guard lock(FStocks.mutex());
        for (int i = 0; i < FStocks.Count(); ++i) {
            TStockRec* rec = FStocks.At(i);
            // Every record gets the value in memory, including non-A-shares and records without an
            // id yet. Only records with an id are written to the file.
            rec->UpDowTo = v;
            if (HasStockID(*rec))
                ids << rec->StockID();
        }
    }
    StoreThresholdsOrSay(ids, {{kUpDowToKey, v}});
    // Only entries listed in FIDs change mark, so non-A-shares written to the file have no row to
    // colour.
    MarkEntries(ids, true);
}

void TFRemind::ClearAll() {
    if (!AskBox(QStringLiteral("确实要清除所有股票的提醒设置")))
        return;
    QStringList ids;
    {
        std::lock_guard lock(FStocks.mutex());
        for (int i = 0; i < FStocks.Count(); ++i) {
            TStockRec* rec = FStocks.At(i);
            // The clear applies to every record in memory; only records with an id are written.
            rec->UpTo = rec->DowTo = rec->UpDowTo = kThresholdUnset;
            if (HasStockID(*rec))
                ids << rec->StockID();
        }
    }
    StoreThresholdsOrSay(ids, ThresholdValues(kThresholdUnset, kThresholdUnset, kThresholdUnset));
    // The fields of the shown security would otherwise bring its thresholds
    // back at the next save.
    if (!FShownID.isEmpty())
        for (QLineEdit* field : {FUpTo, FDowTo, FUpDowTo})
            field->clear();
    MarkEntries(ids, false);
}

void TFRemind::RefreshThresholdMarks() {
    // The marks are reset to one per FIDs entry, so RefreshEntryColors can index them by list row.
    FHasThreshold.assign(size_t(FIDs.size()), false);
    // Three stored keys are read per entry; any one set marks the entry.
    for (int i = 0; i < FIDs.size(); ++i)
        for (const QString& key : {kUpToKey, kDowToKey, kUpDowToKey})
            if (IsThresholdSet(StoredThreshold(FIDs[i], key)))
                FHasThreshold[size_t(i)] = true;
    RefreshEntryColors();
}

// What was just written decides the marks of those securities; the file is not read again.
void TFRemind::MarkEntries(const QStringList& written, bool hasThreshold) {
    const QSet<QString> ids(written.cbegin(), written.cend());
    for (int i = 0; i < FIDs.size(); ++i)
        if (ids.contains(FIDs[i]))
            FHasThreshold[size_t(i)] = hasThreshold;
    RefreshEntryColors();
}

void TFRemind::RefreshEntryColors() {
    // This relies on FHasThreshold having one mark per list row, as FillList and
    // RefreshThresholdMarks set up.
    const int selected = FList->currentRow();
    for (int i = 0; i < FList->count(); ++i) {
        QColor color = Qt::black;
        if (i == selected)
            color = Qt::red;
        else if (FHasThreshold[size_t(i)])
            color = Qt::blue;
        FList->item(i)->setForeground(color);
    }
}
