/*
 * Builds and runs the stock screener window: the constructor lays out tab pages built from the
 * catalogue, the strip of chosen conditions, the paging bar and the result table. Every input
 * handler edits FSelFieldLst and then calls Refresh, which turns the list into a condition string,
 * redraws the strip and the tab marks, and passes a page request to FRunner. Replies come back
 * through ShowReply, which drops any reply for an outdated condition, asks again for the last page
 * when the requested page is past the end, and otherwise fills the model and the paging labels.
 * Controls find each other by object name (the para ID plus a suffix), and tab widget names are
 * the keys for the saved tab indexes. In pool viewer mode the input pages and editor buttons are
 * hidden and tab indexes are not saved.
 */
#include "ui/screener/StockSelection.h"

#include "core/AppGlobals.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/ParaCatalogue.h"
#include "core/screener/StockPoolPara.h"
#include "core/settings/SettingsStore.h"
#include "platform/Opener.h"
#include "ui/screener/BKSelecttion.h"
#include "ui/screener/ConditionStrip.h"
#include "ui/screener/ScreenResultModel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Tab order of the main pages; "股票范围" gets the hand-built range page, and each other group gets a
// nested tab widget filled from the catalogue.
const char* const kGroups[] = {"常用指标", "股票范围", "财务指标", "估值指标",
                               "行情指标", "股东股本", "公告选股"};
// Indexed in step with the three sector buttons: button k passes entry k to the picker and is
// coloured by it.
const char* const kSectorKinds[] = {"HY", "GN", "DY"};
// Tab text and button text colour for pages and sector kinds that hold a chosen condition.
const QColor kMarked(0xFF, 0x80, 0x40);

// The literals in this file are UTF-8 text and are decoded explicitly.
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

QString GroupCaption(const QString& group) {
    // The market page's tab has always carried a leading blank.
    return group == U8("行情指标") ? QLatin1Char(' ') + group : group;
}

// The "_Start"/"_End" object names built by callers are how RebuildPageCondition and ChoiceClicked
// find these edits again, so the suffixes must match. The validator accepts an optional sign,
// digits, and at most one decimal point; "" and "-" also pass.
QLineEdit* BoundEdit(QWidget* page, const QString& name, int x) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setGeometry(x, 11, 50, 22);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[+-]?\\d*\\.?\\d*$")), edit));
    edit->setToolTip(U8("只能输入数字(可带正负号和小数点)"));
    return edit;
}

// Index -1 means no unit chosen; 0 is the first item and 1 the second, which is the mapping
// ChoiceClicked uses for a choice's unit.
QComboBox* UnitList(QWidget* page, const QString& name, int x) {
    auto* box = new QComboBox(page);
    box->setObjectName(name);
    box->addItems({U8("万"), U8("亿")});
    box->setCurrentIndex(-1);
    box->setGeometry(x, 11, 40, 22);
    return box;
}

// The object name is set to the caption, so the button can be looked up by its caption.
QPushButton* Button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    return b;
}
} // namespace

TSelLabel::TSelLabel(const TParaValue& choice, const QString& untType, QWidget* parent)
    : QLabel(choice.text, parent), Choice(choice), UntType(untType) {
    setObjectName(choice.ID);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

// Only the left button emits clicked; other buttons are ignored.
void TSelLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

// BuildPages must run before RestorePageIndexes, because it is what fills FPageControls. The
// default URL opener goes to the platform opener and can be replaced by SetUrlOpener.
TFStockSelection::TFStockSelection(TFBKSelecttion* picker, bool poolViewer, QWidget* parent)
    : QWidget(parent, Qt::Window), FPicker(picker), FPoolViewer(poolViewer), FRunner(this) {
    setObjectName(poolViewer ? QStringLiteral("FStockPoolView") : QStringLiteral("FStockSelection"));
    setWindowTitle(poolViewer ? U8("股票池") : U8("股票选择器"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    resize(932, 534);
    FOpenUrl = [](const QString& url) { OpenUrl(QUrl(url)); };
    auto* layout = new QVBoxLayout(this);
    BuildPages();
    layout->addWidget(FMainPages);
    FStrip = new TConditionStrip(this);
    layout->addWidget(FStrip);
    layout->addWidget(BuildPageBar());
    BuildTable();
    layout->addWidget(FTable, 1);
    connect(FStrip, &TConditionStrip::deleteRequested, this, &TFStockSelection::DelContion);
    connect(&FRunner, &TScreenRunner::finished, this, &TFStockSelection::ShowReply);
    // The pool viewer keeps the strip, paging bar and table but hides every input page and the
    // refresh, clear and save buttons.
    FMainPages->setVisible(!poolViewer);
    for (QWidget* w : FEditorOnly)
        w->setVisible(!poolViewer);
    RestorePageIndexes();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Starts with the page labels at "0" and both paging buttons disabled.
    ShowNothing();
}

TFStockSelection::~TFStockSelection() {
    // Only the editor records the tab indexes, so the viewer never overwrites the editor's saved
    // layout.
    if (!FPoolViewer)
        SavePageIndexes();
}

// FMainPages goes into FPageControls first, so each nested tab widget is named "pgctrl" plus its
// position in that list (pgctrl1, pgctrl2, ...). These names are the settings keys for the
// restored tab indexes, so changing the group or catalogue order moves saved indexes to other
// widgets.
void TFStockSelection::BuildPages() {
    FMainPages = new QTabWidget(this);
    FMainPages->setObjectName(QStringLiteral("pgctrlMain"));
    FMainPages->setFixedHeight(120);
    FPageControls << FMainPages;
    QHash<QString, QTabWidget*> groupPages;
    QHash<QString, QTabWidget*> subPages;
    for (const char* group : kGroups) {
        const QString name = U8(group);
        if (name == U8("股票范围")) {
            FMainPages->addTab(BuildRangePage(), name);
            continue;
        }
        auto* pages = new QTabWidget;
        pages->setObjectName(QStringLiteral("pgctrl%1").arg(FPageControls.size()));
        FPageControls << pages;
        groupPages.insert(name, pages);
        FMainPages->addTab(pages, GroupCaption(name));
    }
    // One condition page per catalogue item, in catalogue order. A sub-group's tab widget is
    // created the first time its "Group/SubGroup" key appears and is reused for later items with
    // the same key.
    for (const TPara& para : ParaCatalogue().Items()) {
        if (para.Group == U8("股票范围"))
            continue;
        QTabWidget* target = groupPages.value(para.Group);
        if (!para.SubGroup.isEmpty()) {
            const QString key = para.Group + u'/' + para.SubGroup;
            if (!subPages.contains(key)) {
                auto* sub = new QTabWidget;
                sub->setObjectName(QStringLiteral("pgctrl%1").arg(FPageControls.size()));
                FPageControls << sub;
                target->addTab(sub, para.SubGroup);
                subPages.insert(key, sub);
            }
            target = subPages.value(key);
        }
        target->addTab(BuildConditionPage(para), para.PageCaption);
    }
}

QWidget* TFStockSelection::BuildRangePage() {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(kRangePageName));
    auto* grid = new QGridLayout(page);
    auto* radios = new QButtonGroup(page);
    // Radio i has group id i and sits at row i/3, column i%3; for example i=4 goes to row 1,
    // column 1.
    const QStringList& items = MarketRangeItems();
    for (int i = 0; i < items.size(); ++i) {
        FRangeItems[i] = new QRadioButton(items[i]);
        FRangeItems[i]->setObjectName(QStringLiteral("gf_%1").arg(i));
        radios->addButton(FRangeItems[i], i);
        grid->addWidget(FRangeItems[i], i / 3, i % 3);
    }
    // Item 0 is the "no range" state: MarketRangeChosen removes the range condition when it is
    // chosen.
    FRangeItems[0]->setChecked(true);
    connect(radios, &QButtonGroup::idClicked, this, &TFStockSelection::MarketRangeChosen);
    // The index boxes gfzs1..gfzs5 fill columns 3..5 from row 2; i=1 goes to row 2, column 3, and
    // i=4 to row 3, column 3. Each box passes its object name (the para ID) and its caption to
    // IndexToggled.
    for (int i = 1; i <= 5; ++i) {
        const TPara* para = ParaCatalogue().FindItem(QStringLiteral("gfzs%1").arg(i));
        auto* box = new QCheckBox(para->text.trimmed());
        box->setObjectName(para->ID);
        grid->addWidget(box, 2 + (i - 1) / 3, (i - 1) % 3 + 3);
        connect(box, &QCheckBox::clicked, this,
                [this, box](bool on) { IndexToggled(box->objectName(), box->text(), on); });
    }
    const char* captions[] = {"行业板块", "概念板块", "地区板块"};
    // Sector buttons sit in column 6, rows 0..2, one per kind.
    for (int k = 0; k < 3; ++k) {
        FSectorButtons[k] = Button(U8(captions[k]), page);
        grid->addWidget(FSectorButtons[k], k, 6);
        connect(FSectorButtons[k], &QPushButton::clicked, this, [this, k] { PickSectors(k); });
    }
    return page;
}

QWidget* TFStockSelection::BuildConditionPage(const TPara& para) {
    auto* page = new QWidget;
    page->setObjectName(ConditionPageName(para.ID));
    // Types "C" and "I" are yes/no conditions: a single checkbox named after the para ID,
    // captioned with the first value's text.
    if (para.FieldUntType == QLatin1String("C") || para.FieldUntType == QLatin1String("I")) {
        auto* box = new QCheckBox(para.Values.value(0).text, page);
        box->setObjectName(para.ID);
        box->setGeometry(40, 15, 420, 22);
        connect(box, &QCheckBox::clicked, this, [this, &para](bool on) { FlagToggled(para, on); });
        return page;
    }
    // Type "U" adds a unit list after each bound, so the "~" moves right to make room for the
    // first list.
    const bool shares = para.FieldUntType == QLatin1String("U");
    (new QLabel(U8("请输入值:"), page))->move(10, 15);
    QLineEdit* start = BoundEdit(page, para.ID + QStringLiteral("_Start"), 80);
    (new QLabel(QStringLiteral("~"), page))->move(shares ? 172 : 150, 15);
    QLineEdit* end = BoundEdit(page, para.ID + QStringLiteral("_End"), 182);
    // textEdited fires only on user typing, not on setText, so typing takes the debounced path.
    // Picking a unit queries at once.
    for (QLineEdit* edit : {start, end})
        connect(edit, &QLineEdit::textEdited, this, [this, page] { BoundChanged(page, true); });
    if (shares)
        for (QComboBox* box : {UnitList(page, para.ID + QStringLiteral("_Unt_Start"), 131),
                               UnitList(page, para.ID + QStringLiteral("_Unt_End"), 233)})
            connect(box, &QComboBox::activated, this, [this, page] { BoundChanged(page, false); });
    // Preset choices go in a row 90 px apart. Colour example: i=0 gives (100,150,150), i=1 gives
    // (130,120,120), and i=5 gives (250,0,0) because 150-150+256 wraps to 0 mod 256.
    for (int i = 0; i < para.Values.size(); ++i) {
        auto* label = new TSelLabel(para.Values[i], para.FieldUntType, page);
        label->move(290 + 90 * i, 18);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText,
                   QColor((100 + 30 * i) % 256, (150 - 30 * i + 256) % 256, (150 - 30 * i + 256) % 256));
        label->setPalette(p);
        connect(label, &TSelLabel::clicked, this, [this, label] { ChoiceClicked(label); });
    }
    return page;
}

QWidget* TFStockSelection::BuildPageBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // These labels are the paging state: Prev/Next and PageSizeEdited read the current page and
    // total back from their text.
    FCurPage = new QLabel(QStringLiteral("0"));
    FCurPage->setObjectName(QStringLiteral("lblCurPage"));
    FPageCount = new QLabel(QStringLiteral("0"));
    FPageCount->setObjectName(QStringLiteral("lblPageCount"));
    FPrev = Button(U8("前一页"), bar);
    FNext = Button(U8("后一页"), bar);
    // Starts at 40; PageSizeValue reads it on every request.
    FPageSize = new QLineEdit(QStringLiteral("40"));
    FPageSize->setObjectName(QStringLiteral("edtPageSize"));
    // Any digits are taken and clamped when the edit is left: a validator
    // bounded to 1..6000 would hold back "", "0" or "7000" without a word.
    FPageSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,5}$")), FPageSize));
    FPageSize->setFixedWidth(50);
    FTotal = new QLabel(QStringLiteral("0"));
    FTotal->setObjectName(QStringLiteral("lblTotal"));
    // The three show the service's text as it came.
    for (QLabel* label : {FCurPage, FPageCount, FTotal})
        label->setTextFormat(Qt::PlainText);
    FNotice = new QLabel;
    FNotice->setTextFormat(Qt::PlainText);
    FNotice->setStyleSheet(QStringLiteral("color: red"));
    QPushButton* refresh = Button(U8("刷新"), bar);
    QPushButton* clear = Button(U8("清空条件"), bar);
    QPushButton* save = Button(U8("保存到股票池"), bar);
    FEditorOnly << refresh << clear << save;
    for (QWidget* w : std::initializer_list<QWidget*>{FCurPage, new QLabel(QStringLiteral("/")), FPageCount,
                                                      FPrev, FNext, new QLabel(U8("每页显示数量")), FPageSize,
                                                      new QLabel(U8("总共股票数量:")), FTotal, FNotice})
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : {refresh, clear, save})
        row->addWidget(w);
    // Does nothing while no condition is set. Request raises a page below 1 to 1; Next is enabled
    // only while below the page count.
    connect(FPrev, &QPushButton::clicked, this, [this] {
        if (!FCondition.isEmpty())
            Request(FCurPage->text().toInt() - 1, false);
    });
    connect(FNext, &QPushButton::clicked, this, [this] {
        if (!FCondition.isEmpty())
            Request(FCurPage->text().toInt() + 1, false);
    });
    connect(FPageSize, &QLineEdit::editingFinished, this, &TFStockSelection::PageSizeEdited);
    connect(refresh, &QPushButton::clicked, this, [this] { RefleshData(); });
    connect(clear, &QPushButton::clicked, this, &TFStockSelection::ClearConditions);
    connect(save, &QPushButton::clicked, this, &TFStockSelection::SavePool);
    return bar;
}

void TFStockSelection::BuildTable() {
    FModel = new TScreenResultModel(this);
    FTable = new QTableView(this);
    FTable->setModel(FModel);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->verticalHeader()->hide();
    FTable->setMouseTracking(true);
    FTable->viewport()->installEventFilter(this);
}

// Only the table viewport is handled here; every event is still passed on to the base class.
bool TFStockSelection::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FTable->viewport())
        return QWidget::eventFilter(watched, event);
    // Columns whose field code starts with "ggxg" act as links: they show a hand cursor on hover,
    // and a release on them opens the notice page for that row's stock.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = FTable->indexAt(mouse->position().toPoint());
        const bool notice =
            index.isValid() && FModel->FieldCode(index.column()).startsWith(QLatin1String("ggxg"));
        FTable->viewport()->setCursor(notice ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (notice && event->type() == QEvent::MouseButtonRelease)
            OpenNotice(index);
    }
    return QWidget::eventFilter(watched, event);
}

// Nothing opens if the row's code yields no URL or if no opener is set.
void TFStockSelection::OpenNotice(const QModelIndex& index) {
    const QString url = NoticesUrl(FModel->Cell(index.row(), QStringLiteral("code")));
    if (!url.isEmpty() && FOpenUrl)
        FOpenUrl(url);
}

// Recomputes one page's condition from its controls. A page whose name maps to no catalogue item
// is left as it is.
void TFStockSelection::RebuildPageCondition(QWidget* page) {
    const TPara* para = ParaCatalogue().FindItem(KeyOfPageName(page->objectName()));
    if (!para)
        return;
    // A flag page only adds its condition when checked; it never removes one here.
    if (para->IsFlag()) {
        auto* box = page->findChild<QCheckBox*>(para->ID);
        if (box && box->isChecked())
            FSelFieldLst.AddField(BuildFlagCondition(*para));
        return;
    }
    const auto edit = [&](const char* suffix) {
        return page->findChild<QLineEdit*>(para->ID + QLatin1String(suffix));
    };
    const auto unit = [&](const char* suffix) {
        auto* box = page->findChild<QComboBox*>(para->ID + QLatin1String(suffix));
        return box ? box->currentIndex() : -1;
    };
    // A missing unit list reads as -1. When the bounds do not form a valid condition, the page's
    // condition is removed, so an invalid edit never leaves an older range active. The error text,
    // or an empty string, replaces the input notice.
    TRangeInput input{edit("_Start")->text(), edit("_End")->text(), unit("_Unt_Start"), unit("_Unt_End")};
    TSeltionField item;
    QString error;
    if (BuildRangeCondition(*para, input, item, &error))
        FSelFieldLst.AddField(item);
    else
        FSelFieldLst.DelItemFromTabSheet(page->objectName(), QString());
    SetInputNotice(error);
}

void TFStockSelection::BoundChanged(QWidget* page, bool typing) {
    RebuildPageCondition(page);
    Refresh(typing);
}

// Operators "1" and "4" fill the lower bound; any other fills the upper. Unit "w" selects the
// first unit entry; anything else selects the second. Signals are blocked so the bound is not
// handled as typing, and the page is then rebuilt once and queried at once.
void TFStockSelection::ChoiceClicked(TSelLabel* label) {
    QWidget* page = label->parentWidget();
    const QString key = label->Choice.ParaTag;
    const bool lower = label->Choice.Opr == QLatin1String("1") || label->Choice.Opr == QLatin1String("4");
    const QString side = lower ? QStringLiteral("_Start") : QStringLiteral("_End");
    if (auto* edit = page->findChild<QLineEdit*>(key + side)) {
        const QSignalBlocker block(edit);
        edit->setText(label->Choice.Value);
    }
    if (auto* unit = page->findChild<QComboBox*>(key + QStringLiteral("_Unt") + side)) {
        const QSignalBlocker block(unit);
        unit->setCurrentIndex(label->Choice.Unt == QLatin1String("w") ? 0 : 1);
    }
    RebuildPageCondition(page);
    Refresh(false);
}

// Removing by para ID relies on the checkbox's object name being that ID.
void TFStockSelection::FlagToggled(const TPara& para, bool on) {
    if (on)
        FSelFieldLst.AddField(BuildFlagCondition(para));
    else
        FSelFieldLst.DelItem(para.ID);
    Refresh(false);
}

// Any item from 1 up adds its range condition; item 0 drops the "gf" condition on the range page.
void TFStockSelection::MarketRangeChosen(int item) {
    if (item >= 1)
        FSelFieldLst.AddField(BuildMarketRangeCondition(item, MarketRangeItems()[item]));
    else
        FSelFieldLst.DelItemFromTabSheet(QLatin1String(kRangePageName), QStringLiteral("gf"));
    Refresh(false);
}

void TFStockSelection::IndexToggled(const QString& box, const QString& caption, bool on) {
    if (on)
        FSelFieldLst.AddField(BuildIndexCondition(box, caption));
    else
        FSelFieldLst.DelItem(box);
    Refresh(false);
}

// With no picker attached the sector buttons do nothing. For kind 0 the window refreshes only when
// the picker reports a change; the other kinds always refresh.
void TFStockSelection::PickSectors(int kind) {
    if (!FPicker)
        return;
    const bool changed =
        FPicker->Pick(QLatin1String(kSectorKinds[kind]), QLatin1String(kRangePageName), FSelFieldLst);
    if (changed || kind != 0)
        Refresh(false);
}

// The page is found by the field's TabSheetName; if no such widget exists the field is left in the
// list.
void TFStockSelection::DelContion(const TSeltionField& field) {
    QWidget* page = findChild<QWidget*>(field.TabSheetName);
    if (!page)
        return;
    // Fields with unit "B" come from the sector picker: the picker's list is deselected first so
    // it agrees with FSelFieldLst.
    if (field.ValueUnt == QLatin1String("B")) {
        if (FPicker)
            FPicker->List().Deselect(field.SubControlName);
        FSelFieldLst.DelItemFromTabSheet(field.TabSheetName, field.SubControlName);
    } else {
        // Removing the market range puts the radios back on item 0. All edits, unit lists and the
        // matching checkbox on the page are reset with signals blocked, so the reset does not
        // re-add a condition or start its own queries.
        if (field.FieldCode == QLatin1String("gf"))
            FRangeItems[0]->setChecked(true);
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            const QSignalBlocker block(edit);
            edit->clear();
        }
        for (QComboBox* box : page->findChildren<QComboBox*>()) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(-1);
        }
        if (auto* box = page->findChild<QCheckBox*>(field.FieldCode)) {
            const QSignalBlocker block(box);
            box->setChecked(false);
        }
        FSelFieldLst.DelItemFromTabSheet(field.TabSheetName, field.SubControlName);
    }
    Refresh(false);
}

// Works on a copy because DelContion changes FSelFieldLst while the loop runs. Fixed fields keep
// their controls; the list's own ClearConditions then clears what remains.
void TFStockSelection::ClearConditions() {
    const std::vector<TSeltionField> items = FSelFieldLst.Items();
    for (const TSeltionField& f : items)
        if (!f.IsFixed())
            DelContion(f);
    FSelFieldLst.ClearConditions();
    Refresh(false);
}

void TFStockSelection::RefleshData() {
    Refresh(false);
}

// Called after every change to the chosen list. An empty condition cancels any running query and
// empties the table and labels instead of querying.
void TFStockSelection::Refresh(bool typing) {
    FCondition = ConditionString(FSelFieldLst);
    FStrip->Rebuild(FSelFieldLst);
    UpdateMarks();
    if (FCondition.isEmpty()) {
        FRunner.Cancel();
        FModel->Clear();
        FShownCondition.clear();
        FHasResult = false;
        SetQueryNotice(QString());
        ShowNothing();
        return;
    }
    if (FCondition != FShownCondition) {
        // Rows of the previous condition would stand under the new columns
        // while the query runs, and stay there if it fails.
        FModel->ShowColumns(FSelFieldLst);
        FShownCondition = FCondition;
        FHasResult = false;
        SetDisplays(QString());
        SetQueryNotice(QString());
    }
    // A new condition starts again at page 1.
    Request(1, typing);
}

// The page size is clamped and written to the edit before the request, which then reads it back
// from there.
void TFStockSelection::RefleshData(int page, int pageSize) {
    FPageSize->setText(QString::number(ClampScreenPageSize(pageSize)));
    Request(page, false);
}

// With typing the runner waits for a pause; otherwise it queries at once.
void TFStockSelection::Request(int page, bool typing) {
    const int size = PageSizeValue();
    // Only the latest request's reply is delivered, so this is the page it answers.
    FAskedPage = std::max(1, page);
    if (typing)
        FRunner.RequestDebounced(FCondition, FAskedPage, size);
    else
        FRunner.Request(FCondition, FAskedPage, size);
}

// Text that is not a number, such as an empty edit, falls back to the default size.
int TFStockSelection::PageSizeValue() const {
    bool ok = false;
    const int size = FPageSize->text().toInt(&ok);
    return ok ? ClampScreenPageSize(size) : kScreenDefaultPageSize;
}

// The edit is rewritten with the clamped value. When a result is shown, the current page is capped
// at the new last page; for example a total of 95 at size 40 gives (95+39)/40 = 3, so page 5
// becomes 3.
void TFStockSelection::PageSizeEdited() {
    bool ok = false;
    const int typed = FPageSize->text().toInt(&ok);
    const int size = ok ? ClampScreenPageSize(typed) : kScreenDefaultPageSize;
    {
        const QSignalBlocker block(FPageSize);
        FPageSize->setText(QString::number(size));
    }
    if (FCondition.isEmpty())
        return;
    int page = std::max(1, FCurPage->text().toInt());
    const int total = FTotal->text().toInt();
    if (FHasResult && total > 0)
        page = std::min(page, (total + size - 1) / size);
    Request(page, false);
}

// A reply is shown only if it was made for the current condition string.
void TFStockSelection::ShowReply(const TScreenReply& reply, bool ok, const QString& condition) {
    if (condition != FCondition)
        return;
    if (!ok) {
        ShowFailure();
        return;
    }
    if (AskForLastPage(reply))
        return;
    SetQueryNotice(QString());
    FHasResult = true;
    // The model is filled even for an empty result, so no earlier rows remain.
    FModel->Fill(FSelFieldLst, reply.Results);
    if (reply.Results.isEmpty()) {
        ShowNothing();
        return;
    }
    // A reply page of "0" is shown as page 1. The labels take the reply's text as it is, and its
    // page size is written back with signals blocked.
    FCurPage->setText(reply.AtPage == QLatin1String("0") ? QStringLiteral("1") : reply.AtPage);
    FPageCount->setText(reply.PageCount);
    {
        const QSignalBlocker block(FPageSize);
        FPageSize->setText(reply.PageSize);
    }
    FTotal->setText(reply.AllCount);
    const int current = FCurPage->text().toInt();
    FPrev->setEnabled(current > 1);
    FNext->setEnabled(current < FPageCount->text().toInt());
    if (FModel->rowCount() > 0)
        FTable->setCurrentIndex(FModel->index(0, 0));
}

// "0" in every page label means there are no matches, and both paging buttons are disabled.
void TFStockSelection::ShowNothing() {
    SetDisplays(QStringLiteral("0"));
}

// An empty text means "unknown", as used after a condition change or a failed query.
void TFStockSelection::SetDisplays(const QString& text) {
    for (QLabel* label : {FCurPage, FPageCount, FTotal})
        label->setText(text);
    FPrev->setEnabled(false);
    FNext->setEnabled(false);
}

void TFStockSelection::ShowFailure() {
    // Not "0 matches": nothing is known about them. What the table showed for
    // this condition before stays, so a failed page change loses nothing.
    if (!FHasResult)
        SetDisplays(QString());
    SetQueryNotice(FHasResult ? U8("选股查询失败，仍显示上次结果") : U8("选股查询失败"));
}

// Example: asking for page 5 when PageCount is 3 returns no rows, so page 3 is requested and this
// reply is not shown. A reply with rows, or with a PageCount below 1, is always shown.
bool TFStockSelection::AskForLastPage(const TScreenReply& reply) {
    // A page past the end (a larger page size, or fewer matches) comes back
    // empty; the last page that exists is shown instead.
    const int last = reply.PageCount.toInt();
    if (!reply.Results.isEmpty() || last < 1 || FAskedPage <= last)
        return false;
    Request(last, false);
    return true;
}

// Both notices share one label; the join is trimmed, so when only one is set no stray space
// remains.
void TFStockSelection::SetInputNotice(const QString& text) {
    FInputNotice = text;
    FNotice->setText(QStringList{FInputNotice, FQueryNotice}.join(QLatin1Char(' ')).trimmed());
}

// Rendering goes through SetInputNotice so both parts are always shown together.
void TFStockSelection::SetQueryNotice(const QString& text) {
    FQueryNotice = text;
    SetInputNotice(FInputNotice);
}

// Walks every tab widget, including nested ones, and colours each tab. A tab is also marked when
// any chosen field's TabSheetName names a widget inside it, so the parent tab of a marked sub-page
// is marked too.
void TFStockSelection::UpdateMarks() {
    // A page is marked when it, or a page inside it, holds a chosen condition.
    for (QTabWidget* pages : FPageControls)
        for (int i = 0; i < pages->count(); ++i) {
            QWidget* page = pages->widget(i);
            bool marked = FSelFieldLst.IsSelCondition(page->objectName());
            for (const TSeltionField& f : FSelFieldLst.Items())
                if (!marked && !f.TabSheetName.isEmpty())
                    marked = page->findChild<QWidget*>(f.TabSheetName) != nullptr;
            pages->tabBar()->setTabTextColor(i, marked ? kMarked : palette().color(QPalette::WindowText));
        }
    // A sector button is marked while the picker has any selection of its kind.
    if (FPicker)
        for (int k = 0; k < 3; ++k) {
            QPalette p = FSectorButtons[k]->palette();
            p.setColor(QPalette::ButtonText, FPicker->List().AnySelected(QLatin1String(kSectorKinds[k]))
                                                 ? kMarked
                                                 : palette().color(QPalette::ButtonText));
            FSectorButtons[k]->setPalette(p);
        }
}

// Without a saver the button does nothing; the list is passed as JSON.
void TFStockSelection::SavePool() {
    if (FSavePool)
        FSavePool(SeltionFieldsToJson(FSelFieldLst));
}

// Reads the pool file again on each call. For an undefined pool the list becomes empty, a notice
// is shown, Refresh clears the table, and false is returned.
bool TFStockSelection::LoadPool(int pool) {
    TStockPoolPara para;
    para.Load();
    const std::optional<TSeltionFieldLst> list = para.PoolList(pool);
    FSelFieldLst = list ? *list : TSeltionFieldLst();
    SetInputNotice(list ? QString() : U8("股票池没定义"));
    Refresh(false);
    return list.has_value();
}

// Each tab widget's index is read under its object name, with 0 when none is stored.
void TFStockSelection::RestorePageIndexes() {
    for (QTabWidget* pages : FPageControls)
        pages->setCurrentIndex(
            SettingsStore().IntValue(QStringLiteral("StockSelectionPgCtlIndex"), pages->objectName(), 0));
}

// All indexes are written together under the same settings group that RestorePageIndexes reads.
void TFStockSelection::SavePageIndexes() const {
    QList<TSettingsStore::TKeyValue> values;
    for (QTabWidget* pages : FPageControls)
        values.append({pages->objectName(), QString::number(pages->currentIndex())});
    SettingsStore().SetValues(QStringLiteral("StockSelectionPgCtlIndex"), values);
}
