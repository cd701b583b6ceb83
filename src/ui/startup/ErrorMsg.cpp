/*
 * Shows a two-tab run-log window whose error page mirrors a shared TRunLogLines store and whose
 * time page records fetch start and end lines. The constructor fills the error list from the store
 * once, then follows the store's lineAdded and cleared signals, so clearing goes through the store
 * and the list only follows it. Time lines live only in their widget and are written only while
 * TimingRecorderOn holds. Showing the window returns to the first tab and empties the time list,
 * and destroying it calls AppendToRunLog on the store.
 */
#include "ui/startup/ErrorMsg.h"

#include "core/log/RunLog.h"
#include "platform/Opener.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/MakerInfo.h"
#include "ui/ticker/RunLogLines.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char* const kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

QPlainTextEdit* NewList(QWidget* parent) {
    auto* list = new QPlainTextEdit(parent);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    return list;
}
} // namespace

// Walks back from the newest line, counting each line plus one for its newline, and stops before
// the first older line that would pass maxChars. Example: three 5-character lines with maxChars 12
// give 6, then 12, then 18, which is too many, so first is 1 and two lines are kept after a note
// giving 1. The note itself is not counted against maxChars, and a single newest line longer than
// maxChars leaves only the note.
QString MailBodyFromLines(const QStringList& lines, int maxChars) {
    qsizetype used = 0;
    qsizetype first = lines.size();
    while (first > 0 && used + lines[first - 1].size() + 1 <= maxChars)
        used += lines[--first].size() + 1;
    QStringList kept = lines.mid(first);
    if (first > 0)
        kept.prepend(QStringLiteral("（较早的 %1 行未附上，完整内容见 log.txt）").arg(first));
    return kept.join(QLatin1Char('\n'));
}

QString TFErrorMsg::Caption() {
    return QStringLiteral("运行日志");
}

QString TFErrorMsg::MailSubject() {
    return QStringLiteral("Vantelo 用户的运行日志");
}

TFErrorMsg::TFErrorMsg(TRunLogLines& lines) : TFBas(QStringLiteral("FErrorMsg")), FLines(lines) {
    setWindowTitle(Caption());
    FPages = new QTabWidget(this);
    FPages->addTab(BuildErrorPage(), QStringLiteral("错误信息"));
    // Laying out is what costs: the page never holds more than the store.
    FErrorList->setMaximumBlockCount(TRunLogLines::kMaxLines + 1);
    FPages->addTab(BuildTimePage(), QStringLiteral("查看取数时间"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    resize(560, 380);
    // Fills the list before the signals are connected, so the store's existing lines appear once
    // and later lines arrive one by one.
    Refill();
    // The store applies the 500-line rule; the list follows its clear and its lines.
    connect(&FLines, &TRunLogLines::lineAdded, FErrorList,
            [list = FErrorList](const QString& line) { list->appendPlainText(CapRunLogLine(line)); });
    connect(&FLines, &TRunLogLines::cleared, FErrorList, &QPlainTextEdit::clear);
}

TFErrorMsg::~TFErrorMsg() {
    FLines.AppendToRunLog();
}

QWidget* TFErrorMsg::BuildErrorPage() {
    auto* page = new QWidget;
    FErrorList = NewList(page);
    FSend = new QPushButton(QStringLiteral("发送给作者"), page);
    FClearErrors = new QPushButton(QStringLiteral("清除"), page);
    // When no mail program opens, the maker's address is shown so the user can send the page by
    // hand.
    connect(FSend, &QPushButton::clicked, this, [this] {
        if (!SendToAuthor())
            InfoMsgBox(QStringLiteral("无法打开邮件程序，请把本页内容发送到 %1").arg(MakerEmail()));
    });
    connect(FClearErrors, &QPushButton::clicked, this, &TFErrorMsg::ClearErrors);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FSend);
    buttons->addWidget(FClearErrors);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FErrorList);
    layout->addLayout(buttons);
    return page;
}

QWidget* TFErrorMsg::BuildTimePage() {
    auto* page = new QWidget;
    FTimeList = NewList(page);
    FRecordBox = new QCheckBox(QStringLiteral("勾选后开始记录，并在上面列表框显示"), page);
    FClearTimes = new QPushButton(QStringLiteral("清除"), page);
    // Time lines exist only in this widget, so clearing them needs no store.
    connect(FClearTimes, &QPushButton::clicked, FTimeList, &QPlainTextEdit::clear);
    auto* row = new QHBoxLayout;
    row->addWidget(FRecordBox);
    row->addStretch();
    row->addWidget(FClearTimes);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FTimeList);
    layout->addLayout(row);
    return page;
}

void TFErrorMsg::Refill() {
    // Replaces the whole list with the store's lines joined by newlines.
    FErrorList->setPlainText(CapRunLogLines(FLines.Lines().join(QLatin1Char('\n'))));
}

bool TFErrorMsg::TimingRecorderOn() const {
    // Index 1 is the time page, the second tab added in the constructor.
    return isVisible() && FPages->currentIndex() == 1 && FRecordBox->isChecked();
}

void TFErrorMsg::AddFetchTimeLine(const QString& text) {
    if (TimingRecorderOn())
        FTimeList->appendPlainText(text);
}

void TFErrorMsg::FetchStarted(const QDateTime& at) {
    AddFetchTimeLine(QStringLiteral("开始取数：") + at.toString(QLatin1String(kDateTimeFormat)));
}

void TFErrorMsg::FetchFinished(const QDateTime& at) {
    if (!TimingRecorderOn())
        return;
    AddFetchTimeLine(QStringLiteral("结束取数：") + at.toString(QLatin1String(kDateTimeFormat)));
    // An empty line after each end line separates one cycle from the next.
    AddFetchTimeLine(QString());
}

bool TFErrorMsg::SendToAuthor() {
    // The body is cut to the newest lines within kMailBodyMaxChars, 12000 characters.
    return OpenMailTo(MakerEmail(), MailSubject(), MailBodyFromLines(FLines.Lines(), kMailBodyMaxChars));
}

void TFErrorMsg::ClearErrors() {
    // The list empties through the store's cleared signal, not here.
    FLines.Clear();
}

void TFErrorMsg::showEvent(QShowEvent* event) {
    // Every showing starts on the error page with an empty time list, so recording also stays off
    // until the user picks the time page again.
    FPages->setCurrentIndex(0);
    FTimeList->clear();
    TFBas::showEvent(event);
}
