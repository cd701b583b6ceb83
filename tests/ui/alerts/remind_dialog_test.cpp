/*
 * Tests the reminder dialog TFRemind, which edits per-security price thresholds stored in
 * StockInfo.ini and alert settings stored in the LastInfo section of config.ini. Each test runs on
 * a fresh data directory and fresh settings, and ScopedMsgBoxes answers the message boxes. The
 * fixture writes one threshold entry and then fills a stock list of four records. Helpers open the
 * dialog on a chosen current security, find its controls by object name, type into fields and read
 * back what the files hold.
 */
#include "AlertsUiSupport.h"
#include "core/quote/StockRec.h"
#include "core/settings/IniFile.h"
#include "ui/alerts/Remind.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

class RemindDialogTest : public ::testing::Test {
protected:
    RemindDialogTest() {
        // The starting values (RemindAll off, auto-close off at 10 s, RemindType 0) let each test
        // see the dialog switch them.
        FSettings.Change([](TSettings& s) {
            s.RemindAll = false;
            s.AutoCloseMsg = false;
            s.CloseMsgTime = 10;
            s.RemindType = 0;
        });
        // Written before the records load them, as on a real start.
        WriteThresholds("sz000001", -999, 9.5, -999);
        AddStock("sh600000", "浦发银行", "10.50", "5.00%");
        // The dialog lists three of these four records and leaves hk00700 out, though apply-to-all
        // still reaches it.
        AddStock("hk00700", "腾讯控股", "300", "1.0");
        AddStock("SZ000001", "平安银行", "12.00", "-1.00%");
        AddStock("sh600030", "中信证券", "20.00", "0.00%");
    }
    void AddStock(const char* id, const char* name, const char* price, const char* upDown) {
        TStockRec* rec = FStocks.FindOrAdd(QLatin1String(id));
        rec->SetStockID(QLatin1String(id));
        rec->StockName = QString::fromUtf8(name);
        rec->CurrentPrice = QLatin1String(price);
        rec->YesterdayLastPrice = QStringLiteral("10.00");
        rec->UpDown = QLatin1String(upDown);
    }
    void WriteThresholds(const char* id, double upTo, double dowTo, double upDowTo) {
        IniWriteFloat(StockInfo(), QLatin1String(id), QStringLiteral("UpTo"), upTo);
        IniWriteFloat(StockInfo(), QLatin1String(id), QStringLiteral("DowTo"), dowTo);
        IniWriteFloat(StockInfo(), QLatin1String(id), QStringLiteral("UpDowTo"), upDowTo);
    }
    double Stored(const char* id, const char* key) const {
        // The default of -12345 lets a missing key be told apart from a stored -999.
        return IniReadFloat(StockInfo(), QLatin1String(id), QLatin1String(key), -12345);
    }
    QString StockInfo() const { return FDir.file(QStringLiteral("StockInfo.ini")); }
    QString Config() const { return FDir.file(QStringLiteral("config.ini")); }
    // The result is not null-checked, so callers must pass only ids added in the constructor.
    TStockRec& Rec(const char* id) { return *FStocks.FindByStockID(QLatin1String(id)); }

    TFRemind& Open(const QString& curStock) {
        // show() rather than Execute keeps the dialog non-modal, so tests can drive it directly.
        // Only the exit test uses Execute.
        FDialog = std::make_unique<TFRemind>(FStocks, curStock);
        FDialog->show();
        return *FDialog;
    }
    template <class T> T* Child(const char* name) const {
        return FDialog->findChild<T*>(QLatin1String(name));
    }
    QListWidget* List() const { return Child<QListWidget>("lstStock"); }
    QLineEdit* Field(const char* name) const { return Child<QLineEdit>(name); }
    void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(name), Qt::LeftButton); }
    void Type(const char* field, const QString& text) {
        // Clearing first makes keyClicks replace the text instead of appending to it.
        Field(field)->clear();
        QTest::keyClicks(Field(field), text);
    }
    void ClickEntry(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(List()->item(row)).center());
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    ScopedMsgBoxes FBoxes;
    TStockList FStocks;
    std::unique_ptr<TFRemind> FDialog;
};

TEST_F(RemindDialogTest, OpensOnTheCurrentSecurityWithItsStoredThresholds) {
    Open(QStringLiteral("SZ000001"));
    ASSERT_EQ(List()->count(), 3);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("浦发银行"));
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("平安银行"));
    EXPECT_EQ(List()->item(2)->text(), QStringLiteral("中信证券"));
    // The current security SZ000001 selects row 1. Its stored DowTo shows as 9.5, while unset
    // thresholds show as empty fields.
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(FDialog->windowTitle(), QStringLiteral("提醒"));
    EXPECT_EQ(Child<QLabel>("lblPrice")->text(), QStringLiteral("12.00"));
    EXPECT_EQ(Child<QLabel>("lblName")->text(), QStringLiteral("平安银行"));
    EXPECT_EQ(Field("edtUpTo")->text(), QString());
    EXPECT_EQ(Field("edtDowTo")->text(), QStringLiteral("9.5"));
    EXPECT_EQ(Field("edtUpDowTo")->text(), QString());
    // Selected in red, with a threshold in blue, others black.
    EXPECT_EQ(List()->item(1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(List()->item(0)->foreground().color(), QColor(Qt::black));
    List()->setCurrentRow(0);
    // Once the selection moves away, row 1 turns blue because it has a threshold.
    EXPECT_EQ(List()->item(1)->foreground().color(), QColor(Qt::blue));
}

TEST_F(RemindDialogTest, WithoutACurrentSecurityNothingIsShown) {
    Open(QString());
    EXPECT_EQ(List()->currentRow(), -1);
    // With nothing selected the fields keep their defaults, for example "0" in edtUpTo, and the
    // price label stays empty.
    EXPECT_EQ(Field("edtUpTo")->text(), QStringLiteral("0"));
    EXPECT_EQ(Child<QLabel>("lblPrice")->text(), QString());
}

TEST_F(RemindDialogTest, OkSavesThresholdsAndSettingsInMemoryAndFiles) {
    Open(QStringLiteral("sh600000"));
    Type("edtUpTo", QStringLiteral("11"));
    // Text that is not a number is stored as -999 for DowTo, the same as an unset value.
    Type("edtDowTo", QStringLiteral("abc"));
    Type("edtUpDowTo", QStringLiteral("5"));
    Child<QCheckBox>("chkRemindAll")->click();
    Child<QCheckBox>("chkAutoClose")->click();
    Child<QSpinBox>("spnCloseTime")->setValue(7);
    // The message-box radio button is what sets RemindType to 1.
    Child<QRadioButton>("rdoMsgBox")->click();
    Click("btnOK");

    EXPECT_FALSE(FDialog->isVisible());
    EXPECT_EQ(Stored("sh600000", "UpTo"), 11);
    EXPECT_EQ(Stored("sh600000", "DowTo"), -999);
    EXPECT_EQ(Stored("sh600000", "UpDowTo"), 5);
    EXPECT_EQ(Rec("sh600000").UpTo, 11);
    EXPECT_EQ(Rec("sh600000").DowTo, -999);
    EXPECT_EQ(Rec("sh600000").UpDowTo, 5);
    // Both the in-memory settings and the LastInfo section of config.ini must hold the new values.
    const auto s = Settings();
    EXPECT_TRUE(s->RemindAll);
    EXPECT_TRUE(s->AutoCloseMsg);
    EXPECT_EQ(s->CloseMsgTime, 7);
    EXPECT_EQ(s->RemindType, 1);
    EXPECT_TRUE(IniReadBool(Config(), QStringLiteral("LastInfo"), QStringLiteral("RemindAll"), false));
    EXPECT_TRUE(IniReadBool(Config(), QStringLiteral("LastInfo"), QStringLiteral("AutoCloseMsg"), false));
    EXPECT_EQ(IniReadInteger(Config(), QStringLiteral("LastInfo"), QStringLiteral("CloseMsgTime"), 0), 7);
    EXPECT_EQ(IniReadInteger(Config(), QStringLiteral("LastInfo"), QStringLiteral("RemindType"), 0), 1);
}

TEST_F(RemindDialogTest, ChoosingAnotherEntrySavesTheShownOneFirst) {
    Open(QStringLiteral("sh600000"));
    Type("edtUpTo", QStringLiteral("12.5"));
    // Clicking another row first saves the shown security's fields (12.5 to sh600000) and then
    // loads sh600030. Its empty UpTo clears the field, and row 0 turns blue for its new threshold.
    ClickEntry(2);
    EXPECT_EQ(Stored("sh600000", "UpTo"), 12.5);
    EXPECT_EQ(FDialog->ShownStockID(), QStringLiteral("sh600030"));
    EXPECT_EQ(Field("edtUpTo")->text(), QString());
    EXPECT_EQ(List()->item(0)->foreground().color(), QColor(Qt::blue));

    // Closing by Esc saves the shown one too.
    Type("edtDowTo", QStringLiteral("18"));
    QTest::keyClick(FDialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(FDialog->isVisible());
    EXPECT_EQ(Stored("sh600030", "DowTo"), 18);
}

TEST_F(RemindDialogTest, FindLooksAtIdentifiersThenNamesWithLetterCaseCounting) {
    Open(QStringLiteral("sh600000"));
    // Identifiers are searched before names, and case counts. "SZ0" finds SZ000001 at row 1. "SH6"
    // matches nothing, so the selection stays at row 1 from the previous search. The padded name
    // fragment in the last case is trimmed and finds row 0.
    const struct {
        const char* text;
        int row;
    } cases[] = {{"600030", 2}, {"平安", 1}, {"SZ0", 1}, {"SH6", 1}, {"  浦发 ", 0}};
    for (const auto& c : cases) {
        Child<QLineEdit>("edtFind")->setText(QString::fromUtf8(c.text));
        Click("btnFind");
        EXPECT_EQ(List()->currentRow(), c.row) << c.text;
    }
}

TEST_F(RemindDialogTest, ApplyToAllNeedsAValue) {
    Open(QStringLiteral("sh600000"));
    // A blank value is refused with a message, and no record changes.
    Field("edtUpDowTo")->setText(QStringLiteral("  "));
    Click("btnApplyAll");
    // The text ends with the mark that ScopedMsgBoxes adds for a plain message.
    EXPECT_EQ(FBoxes.Shown(), QStringList{QStringLiteral("请输入值．")});
    EXPECT_EQ(Rec("hk00700").UpDowTo, kThresholdUnset);
    Type("edtUpDowTo", QStringLiteral("6"));
    Click("btnApplyAll");
    // Apply-to-all writes to all four records, including hk00700, which the list does not show.
    for (const char* id : {"sh600000", "hk00700", "SZ000001", "sh600030"}) {
        EXPECT_EQ(Rec(id).UpDowTo, 6) << id;
        EXPECT_EQ(Stored(id, "UpDowTo"), 6) << id;
    }
}

TEST_F(RemindDialogTest, ClearAllAsksFirst) {
    WriteThresholds("sh600000", 11, 9, 3);
    // The id is set again after the thresholds are written, and the field then shows 11, so the
    // record has picked them up.
    Rec("sh600000").SetStockID(QStringLiteral("sh600000"));
    Open(QStringLiteral("sh600000"));
    FBoxes.SetAnswer(false);
    Click("btnClearAll");
    // Answering no leaves both the record and the field unchanged.
    EXPECT_EQ(FBoxes.Shown(), QStringList{QStringLiteral("确实要清除所有股票的提醒设置？")});
    EXPECT_EQ(Rec("sh600000").UpTo, 11);
    EXPECT_EQ(Field("edtUpTo")->text(), QStringLiteral("11"));
    FBoxes.SetAnswer(true);
    Click("btnClearAll");
    EXPECT_EQ(Field("edtUpTo")->text(), QString());
    FDialog->close();
    // After the confirmed clear, every key of every record reads -999 from the file.
    for (const char* id : {"sh600000", "hk00700", "SZ000001", "sh600030"})
        for (const char* key : {"UpTo", "DowTo", "UpDowTo"}) {
            EXPECT_EQ(Stored(id, key), -999) << id << key;
        }
    EXPECT_EQ(Rec("sh600000").UpTo, -999);
    EXPECT_EQ(Rec("SZ000001").DowTo, -999);
}

// The marks of the list follow what "应用全部股票" and "清除所有股票设置" wrote:
// every entry blue after the one, none after the other.
TEST_F(RemindDialogTest, EntryMarksFollowApplyToAllAndClearAll) {
    Open(QStringLiteral("sh600000"));
    const auto colours = [&] {
        QList<QColor> c;
        for (int i = 0; i < List()->count(); ++i)
            c << List()->item(i)->foreground().color();
        return c;
    };
    const QColor red(Qt::red), blue(Qt::blue), black(Qt::black);
    // The dialog starts on sh600000: red for the selection, blue for SZ000001's stored DowTo,
    // black for sh600030.
    EXPECT_EQ(colours(), (QList<QColor>{red, blue, black}));
    Type("edtUpDowTo", QStringLiteral("4"));
    Click("btnApplyAll");
    // After 4 is applied to all, every unselected entry turns blue.
    EXPECT_EQ(colours(), (QList<QColor>{red, blue, blue}));
    Click("btnClearAll");
    // Clear-all sets every value to -999, so only the selection's red remains.
    EXPECT_EQ(colours(), (QList<QColor>{red, black, black}));
    // A save marks the shown entry by what it wrote.
    Type("edtDowTo", QStringLiteral("9"));
    ClickEntry(2);
    // Leaving sh600000 saves DowTo 9, so row 0 turns blue and the new selection, row 2, turns red.
    EXPECT_EQ(colours(), (QList<QColor>{blue, black, red}));
    EXPECT_EQ(Stored("sh600000", "DowTo"), 9);
}

// Alt+Q ends the program with QCoreApplication::exit, which ends the dialog's
// modal loop before the dialog is closed; what it shows must still be saved.
TEST_F(RemindDialogTest, TheProgramsExitWhileOpenSavesWhatItShows) {
    // UpTo is unset first, so a stored 13.5 can only come from the dialog.
    FStocks.FindByStockID(QStringLiteral("sh600000"))->UpTo = kThresholdUnset;
    QTimer poll;
    bool acted = false;
    // The 1 ms timer polls until the modal dialog is active. It then acts once: it types into UpTo
    // and asks the loop to exit.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TFRemind*>(QApplication::activeModalWidget());
        if (!dialog || acted)
            return;
        acted = true;
        auto* upTo = dialog->findChild<QLineEdit*>(QStringLiteral("edtUpTo"));
        upTo->setText(QStringLiteral("13.5"));
        QCoreApplication::exit(0);
    });
    poll.start(1);
    // Execute runs the dialog modally and returns once exit() ends its loop.
    TFRemind::Execute(FStocks, QStringLiteral("sh600000"));
    poll.stop();
    ASSERT_TRUE(acted);
    EXPECT_EQ(Stored("sh600000", "UpTo"), 13.5);
    EXPECT_EQ(Rec("sh600000").UpTo, 13.5);
    // exit() leaves every later event loop of this thread ending at once;
    // one run of the application's own loop puts that right for the next tests.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Nothing is shown, so no thresholds are saved, but the changed settings are
// kept rather than silently dropped.
TEST_F(RemindDialogTest, ClosingWithNothingSelectedKeepsChangedSettings) {
    Open(QString());
    Child<QCheckBox>("chkRemindAll")->click();
    // Cancel still keeps the changed RemindAll. Since nothing was shown, StockInfo.ini gets no
    // UpTo key for sh600000.
    Click("btnCancel");
    EXPECT_TRUE(Settings()->RemindAll);
    EXPECT_TRUE(IniReadBool(Config(), QStringLiteral("LastInfo"), QStringLiteral("RemindAll"), false));
    EXPECT_FALSE(IniKeyExists(StockInfo(), QStringLiteral("sh600000"), QStringLiteral("UpTo")));
}

TEST_F(RemindDialogTest, AutoCloseControlsFollowTheirBox) {
    Open(QString());
    auto* box = Child<QCheckBox>("chkAutoClose");
    auto* seconds = Child<QSpinBox>("spnCloseTime");
    // The seconds box is enabled only while auto-close is ticked, and its range is 5 to 50.
    EXPECT_FALSE(seconds->isEnabled());
    box->click();
    EXPECT_TRUE(seconds->isEnabled());
    EXPECT_EQ(seconds->minimum(), 5);
    EXPECT_EQ(seconds->maximum(), 50);
}

// Files that cannot be written: the user is told about each, and the
// settings in memory stay as the file has them.
TEST_F(RemindDialogTest, AFailedWriteIsReportedAndNothingPretendsToBeSaved) {
    Open(QStringLiteral("sh600000"));
    Type("edtUpTo", QStringLiteral("11"));
    Child<QCheckBox>("chkRemindAll")->click();
    for (const QString& file : {Config(), StockInfo()}) {
        // Putting a directory in each file's place makes writing that file fail.
        QFile::remove(file);
        ASSERT_TRUE(QDir().mkdir(file)) << "a folder in the file's place cannot be replaced";
    }
    Click("btnOK");
    // Both failures are reported, the settings first. RemindAll stays false in memory, as
    // config.ini has it.
    EXPECT_EQ(FBoxes.Shown(), (QStringList{QStringLiteral("提醒设置无法保存：config.ini 写入失败！"),
                                           QStringLiteral("提醒值无法保存：StockInfo.ini 写入失败！")}));
    EXPECT_FALSE(Settings()->RemindAll);
}

} // namespace
