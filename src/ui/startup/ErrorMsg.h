#pragma once
// The run-log window (caption "运行日志"). Page "错误信息" shows the error
// lines of this run (kept by the main window in RunLogLines(), so no report
// is lost before this window exists), sends them to the maker by mail and
// clears them. Page "查看取数时间" records the start and end of each quote
// cycle while the window is shown on that page with its box ticked.
// Showing the window selects the first page and empties the time list;
// closing hides it. When it is destroyed at exit, the error lines are
// appended to log.txt; like every placed window it comes back where it was left.

#include "ui/base/Bas.h"

#include <QDateTime>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TRunLogLines;

class TFErrorMsg : public TFBas {
    Q_OBJECT
public:
    static QString Caption();     // "运行日志"
    static QString MailSubject(); // names the product's users
    static constexpr int kMailBodyMaxChars = 12000;

    explicit TFErrorMsg(TRunLogLines& lines);
    ~TFErrorMsg() override;

    // ---- page "查看取数时间"
    // On while the window is visible, the time page is active and its box is ticked.
    bool TimingRecorderOn() const;
    // Adds one line to the time list while the recorder is on.
    void AddFetchTimeLine(const QString& text);
    // "开始取数：" / "结束取数：" with the date and time (the end adds an empty line).
    void FetchStarted(const QDateTime& at = QDateTime::currentDateTime());
    void FetchFinished(const QDateTime& at = QDateTime::currentDateTime());

    // ---- page "错误信息"
    // Opens a new mail to the maker with the error lines as its body (the
    // newest lines when they are too many for one mail link). False when no
    // mail program could be started.
    bool SendToAuthor();
    void ClearErrors();

    QTabWidget* Pages() const { return FPages; }
    QPlainTextEdit* ErrorList() const { return FErrorList; }
    QPlainTextEdit* TimeList() const { return FTimeList; }
    QCheckBox* RecordBox() const { return FRecordBox; }
    QPushButton* SendButton() const { return FSend; }
    QPushButton* ClearErrorsButton() const { return FClearErrors; }
    QPushButton* ClearTimesButton() const { return FClearTimes; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildErrorPage();
    QWidget* BuildTimePage();
    void Refill();

    TRunLogLines& FLines;
    QTabWidget* FPages;
    QPlainTextEdit* FErrorList = nullptr;
    QPlainTextEdit* FTimeList = nullptr;
    QCheckBox* FRecordBox = nullptr;
    QPushButton* FSend = nullptr;
    QPushButton* FClearErrors = nullptr;
    QPushButton* FClearTimes = nullptr;
};

// The mail body from the error lines: all of them when they fit in maxChars,
// otherwise the newest that fit, after a line saying how many were left out.
QString MailBodyFromLines(const QStringList& lines, int maxChars);
