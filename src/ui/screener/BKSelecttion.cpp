/*
 * Shows sectors as clickable labels on three tab pages, one page per sector kind. TBKLabel shows
 * one entry at a fixed size coloured by its state, and emits clicked with its code unless it is a
 * tag. The dialog's constructor builds the pages, each a scroll area around a panel, and can fetch
 * the screener page on a worker thread. LoadPage parses it into FBKLst and recreates the labels on
 * the matching panels. Clicks toggle entries in FBKLst and recolour the labels; Pick loads the
 * selection from the screener's list, runs the dialog modally and writes the changes back.
 */
#include "ui/screener/BKSelecttion.h"

#include "core/cycle/OneShotWorker.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/ScreenQuery.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Index i matches tab i: the captions and object names in the constructor use the same order.
const char* const kKinds[] = {"HY", "GN", "DY"};
const QColor kSelected(0xFF, 0x80, 0x00);
const QColor kHeading(0x40, 0x80, 0x80);
const QColor kPanel(0xE4, 0xE4, 0xE4);
} // namespace

TBKLabel::TBKLabel(const TBKSel& entry, QWidget* parent)
    : QLabel(parent), FCode(entry.BKCode), FIsTag(entry.IsTag) {
    setObjectName(entry.BKCode);
    setTextFormat(Qt::PlainText);
    setText(entry.BKName);
    setToolTip(entry.BKCode);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    QFont f = font();
    f.setPointSize(15);
    setFont(f);
    setAutoFillBackground(true);
    if (!FIsTag)
        setCursor(Qt::PointingHandCursor);
    const QFontMetrics m(font());
    // The size is the text's advance and line height plus 10 pixels, so the text never wraps or
    // clips at the fixed point size 15.
    setFixedSize(m.horizontalAdvance(text()) + 10, m.height() + 10);
    SetSel(entry.Sel);
}

void TBKLabel::SetSel(bool sel) {
    QPalette p = palette();
    // Tags always take the heading colour; other labels are orange when selected, otherwise a
    // lightened highlight colour.
    p.setColor(QPalette::Window, FIsTag ? kHeading
                                 : sel  ? kSelected
                                        : palette().color(QPalette::Highlight).lighter(170));
    setPalette(p);
}

void TBKLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release on a non-tag label reports a click.
    if (!FIsTag && event->button() == Qt::LeftButton)
        Q_EMIT clicked(FCode);
}

TFBKSelecttion::TFBKSelecttion(QWidget* parent, bool fetchNow) : QDialog(parent) {
    setObjectName(QStringLiteral("FBKSelecttion"));
    setWindowTitle(QStringLiteral("选择板块"));
    resize(755, 456);
    FPages = new QTabWidget(this);
    const char* captions[] = {"行业", "概念", "地域"};
    const char* names[] = {"tsHY", "tsGN", "tsDY"};
    for (int i = 0; i < 3; ++i) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QLatin1String(names[i]));
        // Not widget-resizable, so the panel keeps the size LayoutLabels gives it and the scroll
        // area scrolls over it.
        scroll->setWidgetResizable(false);
        FPanels[i] = new QWidget;
        FPanels[i]->setAutoFillBackground(true);
        QPalette p = FPanels[i]->palette();
        p.setColor(QPalette::Window, kPanel);
        FPanels[i]->setPalette(p);
        scroll->setWidget(FPanels[i]);
        FPages->addTab(scroll, QString::fromUtf8(captions[i]));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    if (!fetchNow)
        return;
    // The guarded pointer becomes null if the dialog is destroyed before the fetch ends, so the
    // main-thread callback then skips LoadPage.
    QPointer<TFBKSelecttion> self(this);
    auto worker = std::make_unique<TOneShotWorker>(QStringLiteral("TFBKSelecttion"), this,
                                                   [self](TOneShotWorker& thread) {
                                                       // The fetch runs on the worker thread; only the
                                                       // resulting text is passed back to the main thread.
                                                       const QString page = FetchScreenerPage();
                                                       thread.CallOnMainThread([self, page] {
                                                           if (self)
                                                               self->LoadPage(page);
                                                       });
                                                   });
    TWorkerThread::ReleaseWhenDone(std::move(worker));
}

void TFBKSelecttion::LoadPage(const QString& page) {
    // The old labels are deleted before the new ones are made, so loading again does not duplicate
    // them.
    FBKLst.LoadFromPage(page);
    for (QWidget* panel : FPanels)
        qDeleteAll(panel->findChildren<TBKLabel*>(QString(), Qt::FindDirectChildrenOnly));
    for (const TBKSel& e : FBKLst.Items()) {
        // Entries of an unrecognised kind land on the first page, because KindIndex falls back to
        // 0.
        auto* label = new TBKLabel(e, FPanels[KindIndex(e.BKType)]);
        connect(label, &TBKLabel::clicked, this, &TFBKSelecttion::ToggleSector);
    }
    LayoutLabels();
}

int TFBKSelecttion::KindIndex(const QString& kind) const {
    for (int i = 0; i < 3; ++i)
        if (kind == QLatin1String(kKinds[i]))
            return i;
    // Any kind other than the three listed maps to the first page.
    return 0;
}

void TFBKSelecttion::LayoutLabels() {
    // Labels wrap within the dialog's width less 40, but never within less than 200.
    const int panelWidth = std::max(200, width() - 40);
    for (QWidget* panel : FPanels) {
        int x = 5, y = 5, rowHeight = 0;
        for (TBKLabel* label : panel->findChildren<TBKLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A label goes to a new row when it and its 20-pixel gap would pass the panel's width;
            // the x > 5 test keeps a label wider than the panel on a row of its own.
            if (x > 5 && x + label->width() + 20 > panelWidth) {
                x = 5;
                y += rowHeight + 15;
                rowHeight = 0;
            }
            label->move(x, y);
            label->show();
            x += label->width() + 20;
            rowHeight = std::max(rowHeight, label->height());
        }
        // The panel grows to cover the last row plus a 5-pixel margin, which sets the scroll
        // range.
        panel->resize(panelWidth, y + rowHeight + 5);
    }
}

void TFBKSelecttion::ToggleSector(const QString& code) {
    // When Toggle reports no change, the flag and the colours stay as they are.
    if (!FBKLst.Toggle(code))
        return;
    FSelChanged = true;
    RepaintLabels();
}

void TFBKSelecttion::RepaintLabels() {
    for (QWidget* panel : FPanels)
        for (TBKLabel* label : panel->findChildren<TBKLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            const TBKSel* e = FBKLst.GetItem(label->Code());
            // A label whose code FBKLst no longer holds shows as not selected.
            label->SetSel(e && e->Sel);
        }
}

void TFBKSelecttion::ShowKind(const QString& kind) {
    FPages->setCurrentIndex(KindIndex(kind));
}

void TFBKSelecttion::ApplySelection(const QString& tabSheetName, TSeltionFieldLst& list) const {
    for (const TBKSel& e : FBKLst.Items()) {
        // Tags are headings, not conditions, so they neither add nor remove anything.
        if (e.IsTag)
            continue;
        if (e.Sel) {
            TSeltionField f = BuildSectorCondition(e.BKCode, e.BKName, e.ID);
            f.TabSheetName = tabSheetName;
            list.AddField(f);
        } else {
            // Each unselected sector is removed from this page's conditions by its code.
            list.DelItemFromTabSheet(tabSheetName, e.BKCode);
        }
    }
}

bool TFBKSelecttion::Pick(const QString& kind, const QString& tabSheetName, TSeltionFieldLst& list) {
    // Cleared first so only clicks made during this exec count.
    FSelChanged = false;
    // The screener's list is what runs: a sector removed there (by its label's
    // X or by 清空条件) must not look chosen here, or a click to deselect it
    // would choose it again.
    FBKLst.SelectFrom(list, tabSheetName);
    RepaintLabels();
    ShowKind(kind);
    LayoutLabels();
    // Blocks until the dialog closes; the clicks happen inside.
    exec();
    if (FSelChanged)
        ApplySelection(tabSheetName, list);
    return FSelChanged;
}
