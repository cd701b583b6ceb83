/*
 * Tests the run-log window: a line store feeding its error page, the fetch-time page with its
 * record box, the button that opens a mailto link, the mail body builder, and what is written to
 * log.txt when the window is destroyed. Each fixture test gets its own data folder and clears its
 * line store when it ends. Mail links go to a catcher registered as the mailto handler instead of
 * a real mail program.
 */
#include "StartupTestSupport.h"
#include "core/log/RunLog.h"
#include "ui/startup/ErrorMsg.h"
#include "ui/ticker/MakerInfo.h"
#include "ui/ticker/RunLogLines.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
// Splitting an empty text would give one empty string, so empty text maps to no lines instead.
QStringList ListLines(const QPlainTextEdit* list) {
    const QString text = list->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

// Takes the mailto: links the window opens instead of a mail program.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // The mailto handler is process-wide, so the destructor unregisters it before this object is
    // gone. Open must be a slot because setUrlHandler invokes it by name.
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Open"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened.append(url); }
};

class ErrorMsgTest : public ::testing::Test {
protected:
    ~ErrorMsgTest() override { FLines.Clear(); }
    ScopedDataDir FDir;
    TRunLogLines FLines;
};
} // namespace

// Laying out megabytes of one line froze the main thread: the page cuts each line.
TEST_F(ErrorMsgTest, HugeLinesAreCutOnThePage) {
    // One two-million-character line is added before the window exists and one after it, so both
    // the initial fill and the live update are checked. Each shown line must stay under
    // kMaxRunLogLineChars plus 40 characters of slack.
    const QString huge(2'000'000, QLatin1Char('E'));
    FLines.Add(huge);
    TFErrorMsg window(FLines);
    FLines.Add(QStringLiteral("next ") + huge);
    const QStringList lines = ListLines(window.ErrorList());
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_LT(line.size(), kMaxRunLogLineChars + 40);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("next EEE")));
}

TEST_F(ErrorMsgTest, ShowsReportsFromBeforeItExistedAndFollowsTheStore) {
    FLines.Add(QStringLiteral("early report"));
    TFErrorMsg window(FLines);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("运行日志"));
    EXPECT_EQ(window.Pages()->tabText(0), QStringLiteral("错误信息"));
    EXPECT_EQ(window.Pages()->tabText(1), QStringLiteral("查看取数时间"));
    EXPECT_EQ(ListLines(window.ErrorList()), QStringList{"early report"});

    FLines.Add(QStringLiteral("second"));
    EXPECT_EQ(ListLines(window.ErrorList()), (QStringList{"early report", "second"}));

    // Past 500 lines the list starts afresh with the new line alone.
    for (int i = FLines.Count(); i < 501; ++i)
        FLines.Add(QStringLiteral("filler %1").arg(i));
    // The loop tops the store up to 501 lines, counting the two already there. The list still
    // shows all 501, and adding the 502nd leaves that line alone.
    EXPECT_EQ(ListLines(window.ErrorList()).size(), 501);
    FLines.Add(QStringLiteral("the 502nd"));
    EXPECT_EQ(ListLines(window.ErrorList()), QStringList{"the 502nd"});

    // The clear button empties both the page and the store behind it.
    window.ClearErrorsButton()->click();
    EXPECT_TRUE(ListLines(window.ErrorList()).isEmpty());
    EXPECT_EQ(FLines.Count(), 0);
}

TEST_F(ErrorMsgTest, FetchTimesAreRecordedOnlyWhileShownOnTheTimePageWithTheBoxTicked) {
    const QDateTime start(QDate(2024, 1, 2), QTime(9, 30, 0));
    const QDateTime end(QDate(2024, 1, 2), QTime(9, 30, 1));
    struct Case {
        bool shown;
        int page;
        bool ticked;
    };
    // The first case has every condition met, and each of the other three turns off exactly one of
    // shown, time page and ticked box. Only the first case records anything.
    const Case cases[] = {{true, 1, true}, {false, 1, true}, {true, 0, true}, {true, 1, false}};
    for (const Case& c : cases) {
        TFErrorMsg window(FLines);
        if (c.shown)
            window.show();
        window.Pages()->setCurrentIndex(c.page);
        window.RecordBox()->setChecked(c.ticked);
        // The two stamps, one second apart, become one start line and one end line, each ending in
        // a newline.
        window.FetchStarted(start);
        window.FetchFinished(end);
        const bool on = c.shown && c.page == 1 && c.ticked;
        EXPECT_EQ(window.TimingRecorderOn(), on);
        EXPECT_EQ(window.TimeList()->toPlainText(),
                  on ? QStringLiteral("开始取数：2024-01-02 09:30:00\n结束取数：2024-01-02 09:30:01\n")
                     : QString())
            << c.shown << c.page << c.ticked;
    }
}

TEST_F(ErrorMsgTest, ShowingSelectsTheFirstPageAndEmptiesTheTimeList) {
    TFErrorMsg window(FLines);
    window.show();
    window.Pages()->setCurrentIndex(1);
    window.RecordBox()->setChecked(true);
    window.AddFetchTimeLine(QStringLiteral("开始取数：x"));
    window.ClearTimesButton()->click();
    EXPECT_TRUE(window.TimeList()->toPlainText().isEmpty());
    window.AddFetchTimeLine(QStringLiteral("开始取数：y"));

    // After a hide and a show, the window is back on the first tab and its time list is empty, but
    // the box keeps its tick.
    window.close(); // closing hides
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(window.Pages()->currentIndex(), 0);
    EXPECT_TRUE(window.TimeList()->toPlainText().isEmpty());
    EXPECT_TRUE(window.RecordBox()->isChecked());
}

TEST_F(ErrorMsgTest, SendToAuthorStartsAMailWithTheErrorLines) {
    MailCatcher mail;
    // The spaces and the ampersand must survive URL encoding: fully decoded, the body equals the
    // line exactly.
    FLines.Add(QStringLiteral("2024-01-02 09:30:00:主线程A股     timeout & more"));
    TFErrorMsg window(FLines);
    window.SendButton()->click();
    ASSERT_EQ(mail.opened.size(), 1);
    const QUrl url = mail.opened[0];
    EXPECT_EQ(url.path(), MakerEmail());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), TFErrorMsg::MailSubject());
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              QStringLiteral("2024-01-02 09:30:00:主线程A股     timeout & more"));
}

TEST(MailBody, KeepsTheNewestLinesThatFitAndSaysHowManyWereLeftOut) {
    const QStringList lines{"aaaa", "bbbb", "cccc", "dddd"};
    // With a limit of 100 all four lines fit. With 10 only the last two fit, and the body opens
    // with a note counting the 2 lines left out, followed by a newline. No lines give an empty
    // body.
    EXPECT_EQ(MailBodyFromLines(lines, 100), QStringLiteral("aaaa\nbbbb\ncccc\ndddd"));
    const QString cut = MailBodyFromLines(lines, 10);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\ncccc\ndddd"))) << cut.toStdString();
    EXPECT_TRUE(cut.startsWith(QStringLiteral("（较早的 2 行未附上"))) << cut.toStdString();
    EXPECT_EQ(MailBodyFromLines({}, 10), QString());
}

TEST_F(ErrorMsgTest, AtExitTheErrorLinesFollowTheRunLogAfterOneEmptyLine) {
    // These two lines are in the run log before the window exists; its error lines must come after
    // them, separated by exactly one empty line.
    WriteLog(QStringLiteral("---------------------"));
    WriteLog(QStringLiteral("AfterCreateForm"));
    {
        // The inner scope destroys the window before log.txt is read.
        TFErrorMsg window(FLines);
        FLines.Add(QStringLiteral("2024-01-02 09:30:00:取两融标的     refused"));
        FLines.Add(QStringLiteral("2024-01-02 09:30:02:主线程A股     refused"));
    }
    EXPECT_EQ(RunLogFileLines(), (QStringList{"---------------------", "AfterCreateForm", "",
                                              "2024-01-02 09:30:00:取两融标的     refused",
                                              "2024-01-02 09:30:02:主线程A股     refused"}));
}

#include "error_msg_test.moc"
