/*
 * A fixed-layout dialog: the list takes the SH and SZ securities of the watch list under its lock,
 * FStockIDs keeping their ids row for row, and each row change shows that record's quote and cost
 * fields. Apply checks buy price, quantity and both rates before writing anything, then saves the
 * rates to the settings store and the cost record to the info store, and copies it into the live
 * watch-list entry. OK and Escape hide the dialog; ShowStockPro runs one modally on the stack.
 */
#include "ui/ticker/StockPro.h"

#include "core/AppGlobals.h"
#include "core/quote/StockInfoRecords.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/KeyUpActions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <mutex>

namespace {

// A stamp tax of 0.001 shows as 1, a commission of 0.0003 as 3.
constexpr double kStampTaxScale = 1000;    // the edit shows ‰
constexpr double kCommissionScale = 10000; // the edit shows ‱
// Rates are kept to this many decimals, so 0.3‱ is 0.00003 and not its binary neighbour.
constexpr int kRateDecimals = 12;

// Record fields copied out, so widgets are filled after the list's lock is released.
struct TRecordView {
    QString StockID, StockName, CurrentPrice, YesterdayLastPrice, UpDown, UpDownAmt;
    QString BuyPrice, SelPrice, BuyQry, Note;
};

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w = 60) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 22);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(x, y, w, 22);
    return edit;
}

QPushButton* Button(QWidget* parent, const QString& text, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 70, 26);
    button->setAutoDefault(false);
    return button;
}

// Zero, and a NaN (neither above nor below zero), both take the flat colour.
Argb SignColour(double x) {
    const auto s = Settings();
    return x > 0 ? s->rise : x < 0 ? s->fall : s->flat;
}

void ShowColoured(QLabel* label, const QString& text, Argb colour) {
    label->setText(text);
    QPalette p = label->palette();
    // The alpha byte is forced to full, so a translucent setting colour still shows opaque.
    p.setColor(QPalette::WindowText, QColor::fromRgba(colour | 0xff000000u));
    label->setPalette(p);
}

// Looks the id up under the lock; view may be null to only test that the record exists.
bool HasRecord(TStockList& quotes, const QString& id, TRecordView* view) {
    std::lock_guard lock(quotes.mutex());
    const TStockRec* r = quotes.FindByStockID(id);
    if (!r)
        return false;
    if (view)
        *view = {r->StockID(), r->StockName, r->CurrentPrice, r->YesterdayLastPrice,
                 r->UpDown,    r->UpDownAmt, r->BuyPrice,     r->SelPrice,
                 r->BuyQry,    r->Note};
    return true;
}

// Only ids starting with SH or SZ, in either case, enter the list.
bool IsAShareId(const QString& id) {
    return id.startsWith(QLatin1String("SH"), Qt::CaseInsensitive) ||
           id.startsWith(QLatin1String("SZ"), Qt::CaseInsensitive);
}

} // namespace

// Uses the global watch list.
TFStockPro::TFStockPro(const QString& curStock) : TFStockPro(curStock, WatchList()) {}

TFStockPro::TFStockPro(const QString& curStock, TStockList& quotes)
    : TFBasDialog(QStringLiteral("FStockPro"), Qt::Dialog | Qt::WindowStaysOnTopHint), FQuotes(quotes) {
    setWindowTitle(QStringLiteral("成本/盈利"));
    BuildControls();
    FillList(curStock);
    // The signal is connected after filling, so the selection made in FillList does not run
    // ShowSelection early; this call shows it once instead.
    ShowSelection();
    // The edits belong to the current row, however it moved (click, arrow keys, find):
    // "应用" must never write one security's values into another.
    connect(lbStockNames, &QListWidget::currentRowChanged, this, &TFStockPro::ShowSelection);
}

void TFStockPro::BuildControls() {
    setFixedSize(520, 330);
    lbStockNames = new QListWidget(this);
    lbStockNames->setObjectName(QStringLiteral("lbStockNames"));
    lbStockNames->setGeometry(10, 10, 160, 270);
    edtFind = Edit(this, "edtFind", 10, 292, 95);
    btnFind = Button(this, QStringLiteral("查找"), 110, 290);
    btnFind->setFixedWidth(60);
    lblPrice = Label(this, QString(), 185, 10, 150);
    QFont big = lblPrice->font();
    big.setPointSize(big.pointSize() * 2);
    lblPrice->setFont(big);
    lblPrice->setFixedHeight(36);
    lblStockID = Label(this, QString(), 185, 50, 90);
    lblStockName = Label(this, QString(), 280, 50, 120);
    lblUpDown = Label(this, QString(), 185, 72, 90);
    lblUpDownAmt = Label(this, QString(), 280, 72, 90);
    BuildRateControls();
    BuildCostControls();
    btnOK = Button(this, QStringLiteral("确定"), 285, 295);
    btnCancel = Button(this, QStringLiteral("取消"), 360, 295);
    btnApply = Button(this, QStringLiteral("应用"), 435, 295);
    connect(btnFind, &QPushButton::clicked, this, &TFStockPro::Find);
    connect(btnApply, &QPushButton::clicked, this, &TFStockPro::Apply);
    // OK hides only after Apply succeeded; a refused edit keeps the dialog open with focus on that
    // edit.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            hide();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    auto* keys = new TKeyUpActions(this);
    keys->On(Qt::Key_Escape, [this] { hide(); });
    keys->Watch();
}

void TFStockPro::BuildRateControls() {
    Label(this, QStringLiteral("印花税"), 185, 100, 45);
    edtStampTax = Edit(this, "edtStampTax", 232, 100, 55);
    Label(this, QStringLiteral("/ 千"), 290, 100, 30);
    Label(this, QStringLiteral("券商佣金"), 340, 100, 55);
    edtCommission = Edit(this, "edtCommission", 397, 100, 55);
    Label(this, QStringLiteral("/ 万"), 455, 100, 30);
}

void TFStockPro::BuildCostControls() {
    auto* cost = new QGroupBox(QStringLiteral("持有股票成本设置 "), this);
    cost->setGeometry(180, 128, 330, 100);
    Label(cost, QStringLiteral("成本价"), 10, 20);
    edtBuyPrice = Edit(cost, "edtBuyPrice", 70, 20, 80);
    Label(cost, QStringLiteral("卖出价"), 10, 46);
    edtSelPrice = Edit(cost, "edtSelPrice", 70, 46, 80);
    Label(cost, QStringLiteral("不填或填0以当前价计算"), 155, 46, 170)
        ->setStyleSheet(QStringLiteral("color: grey"));
    Label(cost, QStringLiteral("持有数量"), 10, 72);
    edtQty = Edit(cost, "edtQty", 70, 72, 80);
    auto* note = new QGroupBox(QStringLiteral("自选股备注"), this);
    note->setGeometry(180, 232, 330, 52);
    Label(note, QStringLiteral("入选理由"), 10, 22);
    edtNote = Edit(note, "edtNote", 70, 22, 170);
    Label(note, QStringLiteral("尽量简洁"), 248, 22, 70)->setStyleSheet(QStringLiteral("color: grey"));
}

void TFStockPro::FillList(const QString& curStock) {
    std::lock_guard lock(FQuotes.mutex());
    for (int i = 0; i < FQuotes.Count(); ++i) {
        const TStockRec* r = FQuotes.At(i);
        if (!IsAShareId(r->StockID()))
            continue;
        FStockIDs.append(r->StockID());
        lbStockNames->addItem(r->StockName);
        // Only the first id equal to curStock, ignoring case, is selected; with no match no row is
        // selected and ShowSelection clears the view.
        if (lbStockNames->currentRow() < 0 && r->StockID().compare(curStock, Qt::CaseInsensitive) == 0)
            lbStockNames->setCurrentRow(lbStockNames->count() - 1);
    }
}

QString TFStockPro::SelectedStockID() const {
    const int row = lbStockNames->currentRow();
    // A row outside FStockIDs gives an empty id rather than a bad index.
    return row >= 0 && row < FStockIDs.size() ? FStockIDs.at(row) : QString();
}

QString TFStockPro::RateText(double fraction, double scale) {
    // Rounding half-even to 12 decimals first means 0.00003 × 10000 formats as 0.3, not as a value
    // a hair off it.
    return ShortestDecimal(RoundHalfEven(fraction * scale, kRateDecimals));
}

bool TFStockPro::RateFromText(const QString& text, double scale, double& fraction) {
    // The default -1 makes text that is no number fail like a negative one; zero passes. Example:
    // "0.5" per thousand gives 0.0005.
    const double v = StrToFloatDef(text, -1);
    if (v < 0)
        return false;
    fraction = RoundHalfEven(v / scale, kRateDecimals);
    return true;
}

void TFStockPro::ClearSelectionView() {
    for (QLabel* label : {lblPrice, lblStockID, lblStockName, lblUpDown, lblUpDownAmt})
        label->clear();
    for (QLineEdit* edit : {edtBuyPrice, edtSelPrice, edtQty, edtNote})
        edit->clear();
}

void TFStockPro::ShowSelection() {
    const auto settings = Settings();
    // The rates come from the settings again at each row change, so rate edits not yet applied are
    // replaced.
    edtStampTax->setText(RateText(settings->StampTax, kStampTaxScale));
    edtCommission->setText(RateText(settings->Commission, kCommissionScale));
    TRecordView v;
    const QString id = SelectedStockID();
    // With no selection or a record that has gone, every label and the four cost edits are
    // cleared; the rate edits keep the settings.
    if (id.isEmpty() || !HasRecord(FQuotes, id, &v)) {
        ClearSelectionView();
        return;
    }
    const double price = StrToFloatDef(v.CurrentPrice);
    // The price is coloured by its change from yesterday's close, the change percentage after
    // dropping its "%".
    ShowColoured(lblPrice, v.CurrentPrice, SignColour(price - StrToFloatDef(v.YesterdayLastPrice)));
    lblStockID->setText(v.StockID);
    lblStockName->setText(v.StockName);
    ShowColoured(lblUpDown, v.UpDown, SignColour(StrToFloatDef(QString(v.UpDown).remove(u'%'))));
    ShowColoured(lblUpDownAmt, v.UpDownAmt, SignColour(StrToFloatDef(v.UpDownAmt)));
    edtBuyPrice->setText(v.BuyPrice);
    edtSelPrice->setText(v.SelPrice);
    edtQty->setText(v.BuyQry);
    edtNote->setText(v.Note);
}

void TFStockPro::Find() {
    const QString text = edtFind->text();
    if (TrimText(text).isEmpty())
        return;
    QStringList names;
    for (int i = 0; i < lbStockNames->count(); ++i)
        names.append(lbStockNames->item(i)->text());
    // Ids are searched before names, so a text found in both selects by id.
    int row = IndexOfContaining(FStockIDs, text);
    if (row < 0)
        row = IndexOfContaining(names, text);
    if (row < 0)
        return;
    lbStockNames->setCurrentRow(row);
    // setCurrentRow emits no signal when the row is already current, so the view is refreshed
    // here.
    ShowSelection();
}

// Always false, so checks can return it directly.
bool TFStockPro::Refuse(QLineEdit* edit, const QString& what) {
    ErrorBox(what);
    edit->setFocus();
    return false;
}

bool TFStockPro::Apply() {
    const QString buy = TrimText(edtBuyPrice->text());
    // A buy price passes as "-" or as a number of at least zero.
    if (buy != u"-" && StrToFloatDef(buy, -1) < 0)
        return Refuse(edtBuyPrice, QStringLiteral("请输入有效的") + QStringLiteral("成本价"));
    const QString qtyText = TrimText(edtQty->text());
    // A quantity of "-" counts as zero; anything that is no whole number of at least zero is
    // refused.
    const int qty = qtyText == u"-" ? 0 : StrToIntDef(qtyText, -1);
    if (qty < 0)
        return Refuse(edtQty, QStringLiteral("请输入有效的持有数量"));
    double stampTax = 0;
    double commission = 0;
    if (!RateFromText(edtStampTax->text(), kStampTaxScale, stampTax))
        return Refuse(edtStampTax, QStringLiteral("请输入有效的印花税"));
    if (!RateFromText(edtCommission->text(), kCommissionScale, commission))
        return Refuse(edtCommission, QStringLiteral("请输入有效的佣金"));
    // Rates are saved first; when that write fails the cost record is not saved and the dialog
    // stays open.
    return SaveRates(stampTax, commission) && SaveCostRecord(qty);
}

// A file that could not be written is said so: the values would be gone at the next start.
bool TFStockPro::SaveRates(double stampTax, double commission) {
    // The snapshot takes the rates only once the file has them.
    const bool written = SettingsStore().Change([stampTax, commission](TSettings& s) {
        // Runs within the store's Change call, which reports whether the file took the new rates.
        s.StampTax = stampTax;
        s.Commission = commission;
    });
    if (!written)
        ErrorBox(QStringLiteral("无法保存到 config.ini"));
    return written;
}

bool TFStockPro::SaveCostRecord(int qty) {
    TRecordView v;
    const QString id = SelectedStockID();
    // No selection, or a record that has gone, counts as success with nothing written.
    if (id.isEmpty() || !HasRecord(FQuotes, id, &v))
        return true;
    const bool written = StoreCostRecord(
        v.StockID, {edtBuyPrice->text(), edtSelPrice->text(), edtQty->text(), edtNote->text()});
    if (!written) {
        ErrorBox(QStringLiteral("无法保存到 StockInfo.ini"));
        return false;
    }
    // The lock is taken again and the record found again, as it was released after HasRecord and
    // may have gone meanwhile.
    std::lock_guard lock(FQuotes.mutex());
    TStockRec* r = FQuotes.FindByStockID(id);
    if (!r)
        return true;
    r->BuyPrice = edtBuyPrice->text();
    r->SelPrice = edtSelPrice->text();
    // In memory the quantity is the parsed number, so "-" becomes "0".
    r->BuyQry = QString::number(qty);
    r->Note = edtNote->text();
    r->LoadIni = true;
    // Cost figures are recalculated only when something is held.
    if (qty > 0) {
        r->UpdateCost();
    } else {
        // Without a holding there is no cost or profit any more.
        r->Cost = r->P_LAmt = r->P_LPer = QStringLiteral("-");
    }
    return true;
}

void ShowStockPro(const QString& curStock) {
    // The dialog lives on the stack and is freed when exec returns.
    TFStockPro dialog(curStock);
    dialog.exec();
}
