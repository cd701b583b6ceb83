// "成本/盈利": the securities offered, the rates in ‰ and ‱, every refusal,
// and what a save writes to the files, the settings and the quote record.
#include "DialogTestSupport.h"

#include "core/AppGlobals.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"
#include "ui/ticker/StockPro.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// RateFromText divides the typed number by the scale: 1.5 at 1000 gives 0.0015 and 2.5 at 10000
// gives 0.00025. Surrounding spaces are accepted; negatives, blanks, letters and a comma decimal
// are refused.
TEST(StockProRates, EditsShowPerMilleAndPerTenThousand) {
    struct {
        const char* text;
        double scale;
        bool valid;
        double fraction;
    } const cases[] = {
        {"1.5", 1000, true, 0.0015}, {"2.5", 10000, true, 0.00025}, {"1", 1000, true, 0.001},
        {"3", 10000, true, 0.0003},  {"0.3", 10000, true, 0.00003}, {"0", 1000, true, 0},
        {" 2 ", 1000, true, 0.002},  {"-1", 1000, false, 0},        {"", 1000, false, 0},
        {"abc", 10000, false, 0},    {"1,5", 1000, false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -7 so a valid case that never writes the output fails.
        double fraction = -7;
        EXPECT_EQ(TFStockPro::RateFromText(QString::fromUtf8(c.text), c.scale, fraction), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(fraction, c.fraction) << c.text;
        }
    }
    // RateText goes the other way, multiplying by the scale: 0.00025 times 10000 shows as 2.5.
    EXPECT_EQ(TFStockPro::RateText(0.001, 1000), QStringLiteral("1"));
    EXPECT_EQ(TFStockPro::RateText(0.0003, 10000), QStringLiteral("3"));
    EXPECT_EQ(TFStockPro::RateText(0.00025, 10000), QStringLiteral("2.5"));
    EXPECT_EQ(TFStockPro::RateText(0.00003, 10000), QStringLiteral("0.3"));
}

class StockProTest : public ::testing::Test {
protected:
    // Five records, of which only the two Shanghai codes and the Shenzhen code are offered later;
    // the rates 0.001 and 0.0003 show as 1 and 3 in the edits.
    StockProTest() {
        AddRecord("sh600030", "中信证券", "22.00", "20.00", "10.00%", "2.00");
        AddRecord("hk00700", "腾讯控股", "488.0", "480.0", "1.67", "8.0");
        AddRecord("SZ000001", "平安银行", "10.00", "10.50", "-4.76%", "-0.50");
        AddRecord("IF2612", "IF2612", "3900", "3890", "0.26", "10");
        AddRecord("sh600000", "浦发银行", "10.20", "10.20", "0.00%", "0.00");
        TSettings s = *Settings();
        s.StampTax = 0.001;
        s.Commission = 0.0003;
        SetSettings(s);
    }
    void AddRecord(const char* id, const char* name, const char* price, const char* close, const char* upDown,
                   const char* amt) {
        // Records are found or added and edited while holding the list's mutex.
        std::lock_guard lock(FQuotes.mutex());
        TStockRec* r = FQuotes.FindOrAdd(QString::fromUtf8(id));
        r->SetStockID(QString::fromUtf8(id));
        r->StockName = QString::fromUtf8(name);
        r->CurrentPrice = QString::fromUtf8(price);
        r->YesterdayLastPrice = QString::fromUtf8(close);
        r->UpDown = QString::fromUtf8(upDown);
        r->UpDownAmt = QString::fromUtf8(amt);
        r->UpdateCost();
    }
    // Reads a key from the security's section of StockInfo.ini, or (none) when it is absent.
    QString Info(const QString& section, const char* key) const {
        return IniReadString(DataFile(QStringLiteral("StockInfo.ini")), section, QString::fromLatin1(key),
                             QStringLiteral("(none)"));
    }
    // Reads a key from the Set section of config.ini, where the rates are saved.
    QString Set(const char* key) const {
        return IniReadString(DataFile(QStringLiteral("config.ini")), QStringLiteral("Set"),
                             QString::fromLatin1(key), QStringLiteral("(none)"));
    }
    static void FillCost(TFStockPro& d, const char* buy, const char* sel, const char* qty, const char* note) {
        d.edtBuyPrice->setText(QString::fromUtf8(buy));
        d.edtSelPrice->setText(QString::fromUtf8(sel));
        d.edtQty->setText(QString::fromUtf8(qty));
        d.edtNote->setText(QString::fromUtf8(note));
    }
    // Copies the record out under the lock, so the checks read a fixed snapshot.
    TStockRec Record(const char* id) {
        std::lock_guard lock(FQuotes.mutex());
        return *FQuotes.FindByStockID(QString::fromUtf8(id));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    MsgCapture FMsgs;
};

TEST_F(StockProTest, OffersShanghaiAndShenzhenInWatchListOrderAndSelectsTheCurrentOne) {
    TFStockPro dialog(QStringLiteral("sz000001"), FQuotes);
    QStringList names;
    for (int i = 0; i < dialog.lbStockNames->count(); ++i)
        names.append(dialog.lbStockNames->item(i)->text());
    // The Hong Kong and futures records are left out; the others keep the order they were added
    // in.
    EXPECT_EQ(names, QStringList({"中信证券", "平安银行", "浦发银行"}));
    EXPECT_EQ(dialog.SelectedStockID(), QStringLiteral("SZ000001"));
    EXPECT_EQ(dialog.lblPrice->text(), QStringLiteral("10.00"));
    // The price 10.00 is below the previous close 10.50, so price and change use the fall colour.
    EXPECT_EQ(dialog.lblPrice->palette().color(QPalette::WindowText), QColor::fromRgba(Settings()->fall));
    EXPECT_EQ(dialog.lblUpDown->palette().color(QPalette::WindowText), QColor::fromRgba(Settings()->fall));
    EXPECT_EQ(dialog.lblStockName->text(), QStringLiteral("平安银行"));
    EXPECT_EQ(dialog.edtStampTax->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.edtCommission->text(), QStringLiteral("3"));
    // With no cost saved for this record, the quantity shows a dash.
    EXPECT_EQ(dialog.edtQty->text(), QStringLiteral("-"));

    TFStockPro none(QStringLiteral("hk00700"), FQuotes);
    // A security that is not offered leaves no selection and an empty price.
    EXPECT_EQ(none.SelectedStockID(), QString());
    EXPECT_EQ(none.lblPrice->text(), QString());
}

TEST_F(StockProTest, EachRefusalNamesItsFieldAndSavesNothing) {
    struct {
        const char* buy;
        const char* qty;
        const char* stamp;
        const char* commission;
        const char* message;
        const char* focus;
    } const cases[] = {
        {"", "100", "1", "3", "请输入有效的成本价", "edtBuyPrice"},
        {"-2", "100", "1", "3", "请输入有效的成本价", "edtBuyPrice"},
        {"abc", "100", "1", "3", "请输入有效的成本价", "edtBuyPrice"},
        {"10", "12.5", "1", "3", "请输入有效的持有数量", "edtQty"},
        {"10", "", "1", "3", "请输入有效的持有数量", "edtQty"},
        {"10", "-3", "1", "3", "请输入有效的持有数量", "edtQty"},
        {"10", "100", "-1", "3", "请输入有效的印花税", "edtStampTax"},
        {"10", "100", "1", "x", "请输入有效的佣金", "edtCommission"},
    };
    TFStockPro dialog(QStringLiteral("sh600030"), FQuotes);
    // Shown and activated so focusWidget reports where each refusal moved the focus.
    dialog.show();
    dialog.activateWindow();
    // Each case breaks one field; the message names it and focus moves to its edit.
    for (const auto& c : cases) {
        FMsgs.Msgs.clear();
        // The sell price is blank in every case, so a blank sell price is not what gets refused.
        FillCost(dialog, c.buy, "", c.qty, "n");
        dialog.edtStampTax->setText(QString::fromUtf8(c.stamp));
        dialog.edtCommission->setText(QString::fromUtf8(c.commission));
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
        ASSERT_EQ(FMsgs.Msgs.size(), 1) << c.message;
        EXPECT_EQ(FMsgs.Msgs[0], (TCapturedMsg{TMsgBoxKind::Error, QString::fromUtf8(c.message)}));
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), QString::fromUtf8(c.focus));
    }
    // After all refusals, neither the settings, config.ini, StockInfo.ini nor the record has
    // changed.
    EXPECT_EQ(Settings()->StampTax, 0.001);
    EXPECT_EQ(Set("StampTax"), QStringLiteral("(none)"));
    EXPECT_EQ(Info("sh600030", "BuyPrice"), QStringLiteral("(none)"));
    EXPECT_EQ(Record("sh600030").BuyPrice, QStringLiteral("-"));
}

TEST_F(StockProTest, ApplyWritesRatesAndTheCostRecord) {
    // Opened with an uppercase ID; the record found and the StockInfo.ini section written are both
    // sh600030.
    TFStockPro dialog(QStringLiteral("SH600030"), FQuotes);
    FillCost(dialog, "20", "", "1000", "看好券商");
    dialog.edtStampTax->setText(QStringLiteral("1.5"));
    dialog.edtCommission->setText(QStringLiteral("2.5"));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(FMsgs.Msgs.isEmpty());
    // 1.5‰ is saved as 0.0015 and 2.5‱ as 0.00025, both in config.ini and in the live settings.
    EXPECT_EQ(Set("StampTax"), QStringLiteral("0.0015"));
    EXPECT_EQ(Set("Commission"), QStringLiteral("0.00025"));
    EXPECT_EQ(Settings()->StampTax, 0.0015);
    EXPECT_EQ(Settings()->Commission, 0.00025);
    EXPECT_EQ(Info("sh600030", "BuyPrice"), QStringLiteral("20"));
    // The blank sell price is saved as an empty value, not left out.
    EXPECT_EQ(Info("sh600030", "SelPrice"), QString());
    EXPECT_EQ(Info("sh600030", "BuyQry"), QStringLiteral("1000"));
    EXPECT_EQ(Info("sh600030", "Note"), QStringLiteral("看好券商"));
    const TStockRec r = Record("sh600030");
    EXPECT_EQ(r.BuyPrice, QStringLiteral("20"));
    EXPECT_EQ(r.BuyQry, QStringLiteral("1000"));
    EXPECT_EQ(r.Note, QStringLiteral("看好券商"));
    // Valued at the current price 22: the profit shows at once.
    EXPECT_NE(r.P_LAmt, QStringLiteral("-"));
    EXPECT_TRUE(r.P_LPer.endsWith(u'%'));
}

// The rates reach the snapshot only once config.ini has them.
TEST_F(StockProTest, RatesConfigIniCannotTakeStayAsTheyWere) {
    const QString config = DataFile(QStringLiteral("config.ini"));
    // Replacing config.ini with a folder makes the rate save fail.
    QFile::remove(config);
    ASSERT_TRUE(QDir().mkdir(config)) << "a folder in the file's place cannot be replaced";
    TFStockPro dialog(QStringLiteral("sh600030"), FQuotes);
    FillCost(dialog, "20", "", "1000", "");
    dialog.edtStampTax->setText(QStringLiteral("1.5"));
    EXPECT_FALSE(dialog.Apply());
    // The live stamp tax is still 0.001 after the failed save.
    EXPECT_EQ(Settings()->StampTax, 0.001);
    ASSERT_EQ(FMsgs.Msgs.size(), 1);
    EXPECT_EQ(FMsgs.Msgs[0], (TCapturedMsg{TMsgBoxKind::Error, QStringLiteral("无法保存到 config.ini")}));
}

TEST_F(StockProTest, ADashQuantityIsStoredAsTypedAndCountsAsNone) {
    TFStockPro dialog(QStringLiteral("sh600030"), FQuotes);
    FillCost(dialog, "20", "21", "1000", "");
    ASSERT_TRUE(dialog.Apply());
    // A real cost is saved first, so the dash entry below has something to clear.
    ASSERT_NE(Record("sh600030").Cost, QStringLiteral("-"));
    // The quantity is a dash with spaces; it is saved as a bare dash, while the record counts it
    // as 0 and shows no cost or profit.
    FillCost(dialog, "-", "-", " - ", "");
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(Info("sh600030", "BuyQry"), QStringLiteral("-"));
    // The buy price dash is stored as typed too.
    EXPECT_EQ(Info("sh600030", "BuyPrice"), QStringLiteral("-"));
    const TStockRec r = Record("sh600030");
    EXPECT_EQ(r.BuyQry, QStringLiteral("0"));
    EXPECT_EQ(r.Cost, QStringLiteral("-"));
    EXPECT_EQ(r.P_LAmt, QStringLiteral("-"));
}

TEST_F(StockProTest, TheFirstEntryIsSavedLikeAnyOtherAndOkCloses) {
    TFStockPro dialog(QString(), FQuotes);
    EXPECT_EQ(dialog.SelectedStockID(), QString());
    // Clicking the first row selects sh600030, since no ID was passed in.
    QTest::mouseClick(dialog.lbStockNames->viewport(), Qt::LeftButton, {},
                      dialog.lbStockNames->visualItemRect(dialog.lbStockNames->item(0)).center());
    ASSERT_EQ(dialog.SelectedStockID(), QStringLiteral("sh600030"));
    EXPECT_EQ(dialog.lblStockID->text(), QStringLiteral("sh600030"));
    // A sell price of 0 is accepted.
    FillCost(dialog, "19.5", "0", "200", "");
    // Queued before exec(), so the OK click runs inside the dialog's loop; OK both saves and
    // closes.
    WhenModal([](QWidget* d) { qobject_cast<TFStockPro*>(d)->btnOK->click(); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Info("sh600030", "BuyPrice"), QStringLiteral("19.5"));
}

// However the current row moves, the edits show its security, so "应用" writes
// each security's own values and never the ones shown before the move.
TEST_F(StockProTest, TheEditsFollowTheCurrentRowWhateverMovesIt) {
    const struct {
        const char* id;
        const char* buy;
        const char* note;
    } records[] = {{"sh600030", "20", "券商"}, {"SZ000001", "9.5", "银行"}, {"sh600000", "8", "浦发"}};
    {
        // Each security gets its own buy price and note, so a value shown for the wrong row can be
        // detected.
        std::lock_guard lock(FQuotes.mutex());
        for (const auto& r : records) {
            TStockRec* rec = FQuotes.FindByStockID(QString::fromUtf8(r.id));
            rec->BuyPrice = QString::fromUtf8(r.buy);
            rec->BuyQry = QStringLiteral("100");
            rec->Note = QString::fromUtf8(r.note);
        }
    }
    // Finds the record expected for an ID; an unknown ID fails the test and falls back to the
    // first record.
    const auto shownFor = [&](const QString& id) {
        for (const auto& r : records)
            if (id == QString::fromUtf8(r.id))
                return r;
        ADD_FAILURE() << id.toStdString();
        return records[0];
    };
    TFStockPro dialog(QStringLiteral("sh600030"), FQuotes);
    // Shown with focus on the list, so the key clicks move its current row.
    dialog.show();
    dialog.activateWindow();
    dialog.lbStockNames->setFocus();
    const struct {
        Qt::Key key;
        const char* id;
    } moves[] = {{Qt::Key_Down, "SZ000001"}, {Qt::Key_Down, "sh600000"}, {Qt::Key_Up, "SZ000001"},
                 {Qt::Key_Home, "sh600030"}, {Qt::Key_End, "sh600000"},  {Qt::Key_PageUp, "sh600030"}};
    for (const auto& m : moves) {
        QTest::keyClick(dialog.lbStockNames, m.key);
        ASSERT_EQ(dialog.SelectedStockID(), QString::fromUtf8(m.id));
        const auto expected = shownFor(dialog.SelectedStockID());
        EXPECT_EQ(dialog.lblStockID->text(), QString::fromUtf8(m.id)) << m.id;
        EXPECT_EQ(dialog.edtBuyPrice->text(), QString::fromUtf8(expected.buy)) << m.id;
        EXPECT_EQ(dialog.edtNote->text(), QString::fromUtf8(expected.note)) << m.id;
    }
    // Typed for the first security, then moved away by key before "应用".
    dialog.edtBuyPrice->setText(QStringLiteral("21"));
    // The 21 typed for sh600030 is dropped by this move: Apply then writes SZ000001's own values,
    // and sh600030 keeps 20 with nothing written to StockInfo.ini.
    QTest::keyClick(dialog.lbStockNames, Qt::Key_Down);
    QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
    EXPECT_TRUE(FMsgs.Msgs.isEmpty());
    EXPECT_EQ(Info("SZ000001", "BuyPrice"), QStringLiteral("9.5"));
    EXPECT_EQ(Info("SZ000001", "Note"), QStringLiteral("银行"));
    EXPECT_EQ(Info("sh600030", "BuyPrice"), QStringLiteral("(none)"));
    EXPECT_EQ(Record("SZ000001").BuyPrice, QStringLiteral("9.5"));
    EXPECT_EQ(Record("sh600030").BuyPrice, QStringLiteral("20"));
}

TEST_F(StockProTest, CancelAndEscapeSaveNothing) {
    TFStockPro dialog(QStringLiteral("sh600030"), FQuotes);
    FillCost(dialog, "20", "", "1000", "");
    // Cancel first, then Escape on the quantity edit: neither writes the cost that was filled in.
    WhenModal([](QWidget* d) { qobject_cast<TFStockPro*>(d)->btnCancel->click(); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
    WhenModal([](QWidget* d) { QTest::keyClick(qobject_cast<TFStockPro*>(d)->edtQty, Qt::Key_Escape); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Info("sh600030", "BuyPrice"), QStringLiteral("(none)"));
}

TEST_F(StockProTest, FindSelectsByIdFirstThenByName) {
    TFStockPro dialog(QString(), FQuotes);
    struct {
        const char* text;
        const char* id;
    } const cases[] = {
        {"600", "sh600030"},
        {"000001", "SZ000001"},
        {"浦发", "sh600000"},
        {"SH6", "sh600000"},
    };
    // The cases run in order on one dialog, so each search starts from the selection the previous
    // case left.
    for (const auto& c : cases) {
        dialog.edtFind->setText(QString::fromUtf8(c.text));
        dialog.btnFind->click();
        EXPECT_EQ(dialog.SelectedStockID(), QString::fromUtf8(c.id)) << c.text;
    }
    // The name label follows the last security found.
    EXPECT_EQ(dialog.lblStockName->text(), QStringLiteral("浦发银行"));
    // No match and a blank text leave the selection.
    for (const char* text : {"zzz", "  "}) {
        dialog.edtFind->setText(QString::fromUtf8(text));
        dialog.btnFind->click();
        EXPECT_EQ(dialog.SelectedStockID(), QStringLiteral("sh600000")) << text;
    }
}

} // namespace
