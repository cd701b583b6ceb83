#include "ui/ticker/Help.h"

#include "ui/ticker/HelpPages.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// One table per page, read-only, with no selection and no focus. The row count is taken from the
// page's lines.
QTableWidget* NewPageTable(const THelpPage& page) {
    auto* table = new QTableWidget(int(page.Lines.size()), 2);
    table->setHorizontalHeaderLabels({QStringLiteral("快捷键"), QStringLiteral("快捷键描述")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < page.Lines.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(page.Lines[row].Keys));
        table->setItem(row, 1, new QTableWidgetItem(page.Lines[row].Description));
    }
    // Both columns are first fitted to their text; the description column then takes the remaining
    // width.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}
} // namespace

// One tab per page, in the order ShortcutHelpPages returns them. Hot key texts are read here, so a
// changed setting appears only in a newly built window.
TFHelp::TFHelp() : TFBasDialog(QStringLiteral("FHelp"), Qt::Window), FPages(new QTabWidget(this)) {
    setWindowTitle(Caption());
    for (const THelpPage& page : ShortcutHelpPages())
        FPages->addTab(NewPageTable(page), page.Title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    resize(560, 520);
}

QString TFHelp::Caption() {
    return QStringLiteral("快捷键");
}

QString TFHelp::WelcomeCaption() {
    return QStringLiteral(
        "欢迎新用户，第一次使用，请了解如下快捷键，使你更方便地使用本软件,关闭后进入主程序");
}

// Passing false restores the plain caption.
void TFHelp::SetWelcome(bool welcome) {
    setWindowTitle(welcome ? WelcomeCaption() : Caption());
}

void TFHelp::showEvent(QShowEvent* event) {
    // The first tab is selected again before the base show runs, whichever tab was open when the
    // window was last hidden.
    FPages->setCurrentIndex(0);
    TFBasDialog::showEvent(event);
}
