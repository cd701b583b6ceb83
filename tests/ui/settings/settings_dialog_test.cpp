// The settings dialog on a real main window and grid, offscreen: live effects
// while it is open, and what closing leaves in config.ini.

#include "support/OffscreenApplication.h"
#include "support/TestSupport.h"

#include "core/AppGlobals.h"
#include "core/charts/IniPara.h"
#include "core/cycle/QuoteRequests.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "core/settings/RegistryValues.h"
#include "platform/NoHotKeyService.h"
#include "platform/SecretStore.h"
#include "ui/base/MsgBoxes.h"
#include "ui/base/Openers.h"
#include "ui/boards/AList.h"
#include "ui/charts/DayKLineObj.h"
#include "ui/charts/DayShape.h"
#include "ui/charts/TimeKLineObj.h"
#include "ui/settings/FormSetting.h"
#include "ui/settings/HotKeyEdit.h"
#include "ui/settings/ProxyPassword.h"
#include "ui/ticker/Main.h"
#include "ui/ticker/StockGrid.h"
#include "ui/ticker/TrayImages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {
// Exercises the settings dialog against a real main window and grid on the offscreen platform,
// checking what changes live while it is open and what closing writes to config.ini and the chart
// parameter file. The fixture redirects registry values into the scoped data folder, records
// message-box texts instead of showing them, and creates the main window and dialog lazily.
// Close() destroys the dialog, which is when it saves. Proxy-password tests depend on the session
// bus: NoKeyringTest points it at a path with no bus. KeyringMigration runs this program again
// under private buses with a keyring daemon in three states, each child running only the tests for
// its state.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_settings", false));

// Builds a QString from a UTF-16 literal such as u"涨停价".
QString Str(const char16_t* text) {
    return QString::fromUtf16(text);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // Registry values are redirected before data files are ensured; the box hook records each text
    // and returns true, so no box blocks; the session password is forgotten so none carries over.
    SettingsDialogTest() {
        RedirectRegistryValues(FDir.file(QStringLiteral("registry.ini")));
        EnsureDataFiles();
        SetMsgBoxHook([this](TMsgBoxKind, const QString& text) {
            FBoxes.append(text);
            return true;
        });
        ForgetSessionProxyPassword();
    }
    // Undoes each hook so the next test starts clean: opener windows, the box hook, the registry
    // redirect and the session password.
    ~SettingsDialogTest() override {
        Openers().Clear();
        SetMsgBoxHook({});
        RedirectRegistryValues(QString());
        ForgetSessionProxyPassword();
    }

    // config.ini [LastInfo] as given, then read into the settings.
    void WriteConfig(const QList<IniKeyValue>& values) {
        // Writes the keys into [LastInfo] and then loads settings, so a dialog opened afterwards
        // sees them; a failed write stops the test.
        ASSERT_TRUE(IniWriteStrings(ConfigIniFile(), QStringLiteral("LastInfo"), values));
        LoadSettings();
    }

    // Creates the main window on first use with the test's quote list, a group sender that sends
    // nothing and a NoHotKeyService, then builds its grid.
    TFMain& Main() {
        if (!FMain) {
            TMainEnvironment env;
            env.Quotes = &FQuotes;
            env.GroupSender = [](TStockList&, const TQuoteRequest&) {};
            env.HotKeys = [](QObject* parent) { return std::make_unique<NoHotKeyService>(parent); };
            FMain = std::make_unique<TFMain>(std::move(env));
            FMain->CreateGrid();
        }
        return *FMain;
    }

    // The dialog needs the main window, which is created first if needed.
    TFFormSetting& Dialog() {
        if (!FDialog)
            FDialog = std::make_unique<TFFormSetting>(Main());
        return *FDialog;
    }
    // Finds a dialog child by object name, creating the dialog if needed; a missing name fails the
    // expectation and returns null.
    template <class T> T* Child(const char* name) {
        T* child = Dialog().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Destroying the dialog is its close, and that is when it saves.
    void Close() { FDialog.reset(); }

    QByteArray ConfigBytes() const {
        QFile file(ConfigIniFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file without the dialog's own position, which closing stores.
    QStringList SettingLines() const {
        QStringList lines = QString::fromUtf8(ConfigBytes()).split(u'\n');
        // Drops lines whose key starts with FFormSetting_, so before and after compare only
        // settings.
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("FFormSetting_")); });
        return lines;
    }
    // Reads a [LastInfo] key, giving <missing> when absent, so absence and an empty value differ.
    QString Stored(const char* key) const {
        return IniReadString(ConfigIniFile(), QStringLiteral("LastInfo"), QString::fromLatin1(key),
                             QStringLiteral("<missing>"));
    }

    ScopedDataDir FDir;
    ScopedSettings FSettings;
    TStockList FQuotes;
    QStringList FBoxes;
    std::unique_ptr<TFMain> FMain;
    // Declared last, so the dialog is destroyed before the main window, settings and data folder.
    std::unique_ptr<TFFormSetting> FDialog;
};

TEST_F(SettingsDialogTest, FontSizeSliderReLaysOutTheGridWhileOpen) {
    WriteConfig({{QStringLiteral("FontSize"), QStringLiteral("9")}});
    // Applies the loaded size 9, so the window size measured next is at that size.
    Main().Grid()->SetFontSize();
    const QSize before = Main().Grid()->WindowSize();
    // The slider changes the setting at once, and the grid window grows both ways from 9 to 12.
    Child<QSlider>("trbFontSize")->setValue(12);
    EXPECT_EQ(Settings()->FontSize, 12);
    const QSize after = Main().Grid()->WindowSize();
    EXPECT_GT(after.height(), before.height());
    EXPECT_GT(after.width(), before.width());
    Close();
    EXPECT_EQ(Stored("FontSize"), "12");
}

TEST_F(SettingsDialogTest, ColourSchemesStoreTheirValuesAsGiven) {
    struct Case {
        int preset;
        const char* backAlpha;
        const char* foreAlpha;
        const char* plusAlpha;
    };
    // Each case is a preset and the three alphas it stores, e.g. preset 1 stores 30, 125 and 9
    // where the file had BackAlpha 100.
    for (const Case& c : {Case{1, "30", "125", "9"}, Case{0, "255", "255", "66"}}) {
        SCOPED_TRACE(c.preset);
        WriteConfig({{QStringLiteral("BackAlpha"), QStringLiteral("100")},
                     {QStringLiteral("Font"), QStringLiteral("Arial")}});
        Dialog().ApplyPreset(c.preset);
        // Either preset sets the font to Tahoma, replacing Arial.
        EXPECT_EQ(Child<QComboBox>("cbFont")->currentText(), "Tahoma");
        Close();
        EXPECT_EQ(Stored("BackAlpha"), c.backAlpha);
        EXPECT_EQ(Stored("ForeAlpha"), c.foreAlpha);
        EXPECT_EQ(Stored("PlusAlpha"), c.plusAlpha);
        EXPECT_EQ(Stored("Font"), "Tahoma");
        // Presets also set the mark type to 1 and the font size to 10.
        EXPECT_EQ(Settings()->SelTagType, 1);
        EXPECT_EQ(Settings()->FontSize, 10);
    }
}

TEST_F(SettingsDialogTest, ValuesTheControlsCannotShowSurviveAnOpenAndClose) {
    WriteConfig({{QStringLiteral("BackAlpha"), QStringLiteral("255")},
                 {QStringLiteral("ForeAlpha"), QStringLiteral("255")},
                 {QStringLiteral("FontSize"), QStringLiteral("25")},
                 {QStringLiteral("Font"), QStringLiteral("No Such Font 7")},
                 {QStringLiteral("ProxyType"), QStringLiteral("7")},
                 {QStringLiteral("APHRecords"), QStringLiteral("abc")}});
    // Snapshot of the settings lines; opening and closing without edits must leave them as they
    // are.
    const QStringList before = SettingLines();
    Dialog();
    Close();
    EXPECT_EQ(SettingLines(), before);
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join(u'|').toStdString();
}

TEST_F(SettingsDialogTest, OnlyTheTouchedControlIsWritten) {
    WriteConfig({{QStringLiteral("BackAlpha"), QStringLiteral("255")}});
    // Only ForeAlpha moves; closing writes it and leaves BackAlpha as it was.
    Child<QSlider>("trbForeAlpha")->setValue(77);
    EXPECT_EQ(Settings()->ForeAlpha, 77); // live, before the close
    Close();
    EXPECT_EQ(Stored("ForeAlpha"), "77");
    EXPECT_EQ(Stored("BackAlpha"), "255");
}

TEST_F(SettingsDialogTest, FixedSectorBoxesAddAndRemoveTheSectorAtOnce) {
    TStockGridModel& model = *Main().GridModel();
    const QString name = Str(u"昨日连板");
    // The box ckFixBK0816 controls the sector 昨日连板; toggling it adds or removes the sector in the
    // grid model at once.
    QAbstractButton* box = Child<QAbstractButton>("ckFixBK0816");
    box->setChecked(true);
    EXPECT_NE(model.GetBk(name), nullptr);
    box->setChecked(false);
    EXPECT_EQ(model.GetBk(name), nullptr);
    box->setChecked(true);
    EXPECT_NE(model.GetBk(name), nullptr);
    Close();
    // The key written is ShowFixBK816, without the box name's leading zero.
    EXPECT_EQ(Stored("ShowFixBK816"), "1");
}

TEST_F(SettingsDialogTest, SchemeEditsShowInTheGridAtOnce) {
    TStockGridModel& model = *Main().GridModel();
    // Names of the grid's shown fields in display order.
    auto shownCaptions = [&model] {
        QStringList names;
        for (const TStockField* f : model.FieldList().ShownFields())
            names << f->Name;
        return names;
    };
    // Scheme 2 is the second radio of rgShowFieldType.
    QList<QAbstractButton*> radios = Child<QWidget>("rgShowFieldType")->findChildren<QAbstractButton*>();
    ASSERT_EQ(radios.size(), 3);
    radios[1]->click();
    EXPECT_EQ(Settings()->ShowFieldType, 1);

    const QString storedBefore = ReadShowFieldScheme(1);
    // Default fields bring scheme 2 down to four shown columns.
    Child<QAbstractButton>("btnDefaultField")->click();
    EXPECT_EQ(shownCaptions().size(), 4);
    QListWidget* all = Child<QListWidget>("lbAllFields");
    const QList<QListWidgetItem*> limit = all->findItems(Str(u"涨停价"), Qt::MatchExactly);
    ASSERT_EQ(limit.size(), 1);
    // The item must be current for the add button to know which field to add.
    all->setCurrentItem(limit[0]);
    Child<QAbstractButton>("btnAddField")->click();
    EXPECT_TRUE(shownCaptions().contains(Str(u"涨停价")));
    // Another scheme and back: the edited one shows as edited.
    radios[0]->click();
    EXPECT_FALSE(shownCaptions().contains(Str(u"涨停价")));
    radios[1]->click();
    EXPECT_TRUE(shownCaptions().contains(Str(u"涨停价")));

    QListWidget* shown = Child<QListWidget>("lbShowField");
    // The last shown field is the one just added; it moves up one place.
    shown->setCurrentRow(shown->count() - 1);
    Child<QAbstractButton>("btnUpField")->click();
    EXPECT_EQ(shown->currentRow(), shown->count() - 2);
    EXPECT_EQ(shownCaptions().value(shown->count() - 2), Str(u"涨停价"));
    QString edited;
    // Builds the scheme text from each item's field key, each followed by ';', the form
    // ReadShowFieldScheme returns.
    for (int i = 0; i < shown->count(); ++i)
        edited += shown->item(i)->data(Qt::UserRole).toString() + u';';
    // The defaults begin with code, name and price; UpDown, now below 涨停价, ends the list.
    ASSERT_TRUE(edited.startsWith(QStringLiteral("StockCode;StockName;CurrentPrice;")))
        << edited.toStdString();
    EXPECT_TRUE(edited.endsWith(QStringLiteral(";UpDown;"))) << edited.toStdString();

    // The clicks wrote nothing; closing writes the scheme once.
    EXPECT_EQ(ReadShowFieldScheme(1), storedBefore);
    Close();
    EXPECT_EQ(ReadShowFieldScheme(1), edited);
}

TEST_F(SettingsDialogTest, MarkTypeEnablesItsColourAndFill) {
    struct Case {
        const char* radio;
        bool colour;
        bool fill;
    };
    for (const Case& c : {Case{"rdbSelTag0", false, false}, Case{"rdbSelTag1", true, true},
                          Case{"rdbSelTag2", true, false}}) {
        SCOPED_TRACE(c.radio);
        Child<QAbstractButton>(c.radio)->click();
        EXPECT_EQ(Child<QWidget>("spSelTagType")->isEnabled(), c.colour);
        EXPECT_EQ(Child<QWidget>("trbPlusAlpha")->isEnabled(), c.fill);
    }
    Close();
    // The last radio clicked, rdbSelTag2, is the one saved.
    EXPECT_EQ(Stored("SelTagType"), "2");
}

TEST_F(SettingsDialogTest, ColourSwatchStoresAnOpaqueColour) {
    // ColorAsker replaces the colour dialog; it returns alpha 40, which the swatch drops, and is
    // reset right after so no later click uses it.
    TFFormSetting::ColorAsker() = [](const QColor&) { return QColor(10, 20, 30, 40); };
    Child<QAbstractButton>("spColorUp")->click();
    TFFormSetting::ColorAsker() = nullptr;
    EXPECT_EQ(Settings()->rise, ArgbFromRgb(10, 20, 30));
    Close();
    Argb stored = 0;
    // A false result from ColorFromText means the stored text is not a colour.
    ASSERT_TRUE(ColorFromText(Stored("rise"), stored));
    EXPECT_EQ(stored, ArgbFromRgb(10, 20, 30));
}

TEST_F(SettingsDialogTest, TextsAreStoredAsTypedAndTheCountFallsBackTo20) {
    WriteConfig({{QStringLiteral("ShowFixStockCount"), QStringLiteral("5")}});
    // An invalid number in a free-text edit is stored as typed.
    Child<QLineEdit>("edtAPHRecords")->setText(QStringLiteral("4x"));
    QLineEdit* count = Child<QLineEdit>("edtFixStockCount");
    count->setText(QStringLiteral("many"));
    // setText does not emit textEdited, so the signal is sent by hand as a user edit would send
    // it.
    Q_EMIT count->textEdited(count->text());
    Close();
    EXPECT_EQ(Stored("APHRecords"), "4x");
    // An unparsable count is written as 20, neither as typed nor as the earlier 5.
    EXPECT_EQ(Stored("ShowFixStockCount"), "20");
}

TEST_F(SettingsDialogTest, MenuItemOpensTheDialog) {
    // Registers the dialog's opener, so the ShowSetForm command exists.
    RegisterSettingsDialog(Main());
    EXPECT_TRUE(Openers().Command(QStringLiteral("ShowSetForm")));
    // The menu may be updated by a later event, so wait, with a limit of 2000, for a visible,
    // enabled 界面设置 action.
    ASSERT_TRUE(ProcessEventsUntil(
        [this] {
            for (QAction* a : Main().MainPopupMenu()->findChildren<QAction*>())
                if (a->text() == Str(u"界面设置") && a->isVisible() && a->isEnabled())
                    return true;
            return false;
        },
        2000));
}

TEST_F(SettingsDialogTest, UsePoolShowsAndHidesThePoolColumnOfOpenBoardWindows) {
    WriteConfig({{QStringLiteral("UsePool"), QStringLiteral("0")}});
    // A board window registered as FAList, reachable by the dialog through Openers.
    TFAList ranking(TStockRowActions::TAddToWatchList{});
    Openers().AddWindow(QStringLiteral("FAList"), &ranking);
    auto poolColumnShown = [&ranking] {
        return ranking.Grid().FieldList().Find(QStringLiteral("PoolTag"))->Visible();
    };
    ASSERT_FALSE(poolColumnShown());
    QAbstractButton* box = Child<QAbstractButton>("ckbUseStockPool");
    box->click();
    EXPECT_TRUE(Settings()->UsePool);
    EXPECT_TRUE(poolColumnShown());
    box->click();
    EXPECT_FALSE(poolColumnShown());
    // The third click leaves the box on, so closing stores 1 and the column stays shown.
    box->click();
    Close();
    EXPECT_EQ(Stored("UsePool"), "1");
    EXPECT_TRUE(poolColumnShown());
}

// ---- the chart pages

TEST_F(SettingsDialogTest, ChartPagesChangeTheOpenChartAtOnceAndWriteParaIniOnClose) {
    // A day chart registered as FDayShape is the open chart the pages act on.
    TFDayShape chart;
    Openers().AddWindow(QStringLiteral("FDayShape"), &chart);
    Dialog();
    Close();
    EXPECT_FALSE(QFile::exists(IniParaFile())) << "nothing was touched";

    struct Case {
        const char* check;
        // Member of TIniPara each box controls, read back through .*.
        bool TIniPara::*member;
    };
    for (const Case& c :
         {Case{"ckShowLMark", &TIniPara::ShowLMark}, Case{"ckShowRollBar", &TIniPara::ShowRollBar},
          Case{"ckT_ShowClientV", &TIniPara::T_ShowClientV}}) {
        SCOPED_TRACE(c.check);
        QCheckBox* box = Child<QCheckBox>(c.check);
        ASSERT_TRUE(box->isChecked());
        box->click();
        TIniPara shown;
        // Reads the chart's current parameters from its K-line and time-line shapes into one
        // TIniPara.
        chart.ShapeK().KlineParaToIniPara(shown);
        chart.ShapeT().TlineParaToIniPara(shown);
        EXPECT_FALSE(shown.*c.member);
    }
    // The band's switch starts off and turns the band on in the open chart.
    QCheckBox* boll = Child<QCheckBox>("ckShowBoll");
    EXPECT_EQ(boll->text(), QStringLiteral("布林线"));
    EXPECT_FALSE(boll->isChecked());
    boll->click();
    EXPECT_TRUE(chart.ShapeK().FShowBoll);
    // Red 1, green 2, blue 3 must come back packed as 0x030201.
    TFFormSetting::ColorAsker() = [](const QColor&) { return QColor(1, 2, 3); };
    Child<QAbstractButton>("spMA5Color")->click();
    TFFormSetting::ColorAsker() = nullptr;
    TIniPara shown;
    chart.ShapeK().KlineParaToIniPara(shown);
    EXPECT_EQ(shown.MA5Color, 0x030201); // $00BBGGRR
    // Changes so far are live only; the file is still not created.
    EXPECT_FALSE(QFile::exists(IniParaFile()));

    Close();
    TIniPara stored;
    ASSERT_TRUE(stored.Load(IniParaFile()));
    EXPECT_FALSE(stored.ShowLMark);
    EXPECT_FALSE(stored.ShowRollBar);
    EXPECT_FALSE(stored.T_ShowClientV);
    // ShowDay was not touched and is stored as true.
    EXPECT_TRUE(stored.ShowDay);
    EXPECT_TRUE(stored.ShowBoll);
    EXPECT_EQ(stored.MA5Color, 0x030201);
}

// ---- the hot keys (registering for real is the X11 test program's part)

TEST_F(SettingsDialogTest, HotKeyEditorsListEveryGlobalKeyAndTakeWhatIsPressed) {
    const QList<THotKeyEdit*> editors = Dialog().findChildren<THotKeyEdit*>();
    // One editor per global hot key, kHotKeyCount in all.
    ASSERT_EQ(editors.size(), kHotKeyCount);
    EXPECT_EQ(Child<THotKeyEdit>("hkOverallView")->ShortCut(), "Alt+S");

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    THotKeyEdit* edit = Child<THotKeyEdit>("hkDetail");
    for (const Case& c :
         {Case{Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+D"},
          Case{Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+F10"},
          // No bare key or Shift+key is taken from every program: Alt joins.
          Case{Qt::Key_K, Qt::NoModifier, "Alt+K"}, Case{Qt::Key_2, Qt::ShiftModifier, "Shift+Alt+2"},
          // A modifier alone changes nothing.
          Case{Qt::Key_Control, Qt::ControlModifier, "Shift+Alt+2"}}) {
        // Cases follow on in the same editor; the last checks that a lone Ctrl leaves the
        // Shift+Alt+2 of the case before.
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(edit->ShortCut(), c.shown);
    }
}

TEST_F(SettingsDialogTest, HotKeyThatCannotBeHadIsNotStoredAndSaysWhy) {
    // Offscreen there are no global hot keys: every registration is refused.
    Main().RegisterHotKeys();
    THotKeyEdit* edit = Child<THotKeyEdit>("hkMain");
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    Child<QAbstractButton>("btnApplyHotKey")->click();
    // After refusal the editor falls back to its earlier key, Alt+Z for hkMain, and the reason
    // label names both keys.
    EXPECT_EQ(edit->ShortCut(), "Alt+Z");
    const QString reason = Child<QLabel>("hkMainReason")->text();
    EXPECT_TRUE(reason.contains(QStringLiteral("Ctrl+Alt+M"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("Alt+Z"))) << reason.toStdString();
    Close();
    EXPECT_EQ(IniReadString(ConfigIniFile(), QStringLiteral("HotKey"), QStringLiteral("hkMain"),
                            QStringLiteral("<missing>")),
              "<missing>");
    EXPECT_TRUE(FBoxes.isEmpty()) << "the editor already said it";
}

// Esc belongs to the editor: it cancels the key being set there, and
// neither its press nor its release closes (and so saves) the dialog.
TEST_F(SettingsDialogTest, EscInAHotKeyEditorCancelsThatEditAndNothingElse) {
    TFFormSetting& dialog = Dialog();
    // Shown, so key events reach the editor and Esc can hide the dialog.
    dialog.show();
    THotKeyEdit* edit = Child<THotKeyEdit>("hkDetail");
    const QString before = edit->ShortCut();
    QTest::keyClick(edit, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(edit->ShortCut(), "Ctrl+Alt+D");
    // Esc restores the key the editor had before this edit.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->ShortCut(), before);
    EXPECT_TRUE(dialog.isVisible());
    // Esc on the dialog itself still closes it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // No Esc shortcut was stored.
    EXPECT_FALSE(ConfigBytes().contains("Esc"));
}

// Minimising hides the dialog but does not close it: what is changed later
// is saved at the real close.
TEST_F(SettingsDialogTest, MinimisingIsNoCloseAndLaterChangesAreSaved) {
    TFFormSetting& dialog = Dialog();
    dialog.show();
    // processEvents lets the minimise be handled before the check.
    dialog.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(Stored("SoftName"), "<missing>") << "nothing is written by minimising";
    dialog.setWindowState(Qt::WindowNoState);
    Child<QLineEdit>("edtSoftName")->setText(QStringLiteral("Later"));
    // close() is the window's real close, after which the typed name must be stored.
    dialog.close();
    EXPECT_EQ(Stored("SoftName"), "Later");
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join(u'|').toStdString();
}

// The tray page offers every index the setting has, each its own icon; a
// stored index shows selected and stays.
TEST_F(SettingsDialogTest, TrayPageOffersEveryIconAndKeepsTheStoredOne) {
    WriteConfig({{QStringLiteral("IconIndex"), QStringLiteral("86")}});
    QListWidget* icons = Child<QListWidget>("lvIcons");
    // 117 entries, indices 0 to 116, with the stored 86 selected.
    ASSERT_EQ(icons->count(), 117);
    EXPECT_EQ(icons->currentRow(), 86);
    std::set<QByteArray> distinct;
    for (int i = 0; i < icons->count(); ++i) {
        const QImage image = TrayIconImage(i);
        // Raw pixel bytes stand for each image, so the set counts distinct icons.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 117u);
    Close();
    EXPECT_EQ(Stored("IconIndex"), "86");
    // The tray's first image must be the stored icon 86.
    Main().PrepareTrayIcons();
    EXPECT_EQ(Main().TrayImages()[0], TrayIconImage(86));
}

// ---- the proxy password

TEST_F(SettingsDialogTest, PasswordEditEchoesAsAPassword) {
    EXPECT_EQ(Child<QLineEdit>("edtProxyPassword")->echoMode(), QLineEdit::Password);
}

// Without a keyring on the bus nothing is lost: a password of config.ini
// stays there and is used, and a newly typed one is not written in clear.
class NoKeyringTest : public SettingsDialogTest {
protected:
    // Keeps whether the bus variable was set and its value, then points it at a path with no bus,
    // so no keyring answers.
    NoKeyringTest()
        : FHadBus(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")),
          FBus(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tickerly-test-bus");
    }
    // Restores the variable as it was, unsetting it if it was never set.
    ~NoKeyringTest() override {
        if (FHadBus)
            qputenv("DBUS_SESSION_BUS_ADDRESS", FBus);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    bool FHadBus;
    QByteArray FBus;
};

// Keeps a folder from being written while it lives, so no file in it can be
// replaced. Permission bits do not hold back root, so the folder is made
// immutable as well where that is allowed; Blocked() says whether it holds.
class TFolderWriteBlock {
public:
    explicit TFolderWriteBlock(const QString& folder) : FFolder(folder) {
        // Owner read and execute only, so no file can be created inside.
        QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // If a real write still succeeds, chattr +i tries to make the folder immutable; Blocked()
        // reports later whether either held.
        if (!Blocked())
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), FFolder});
    }
    ~TFolderWriteBlock() {
        // Both are undone whether or not they took effect, so the folder is writable again.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), FFolder});
        QFile::setPermissions(FFolder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool Blocked() const {
        // A failed open of the probe means the folder is blocked; a successful one is removed
        // again.
        QFile probe(FFolder + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString FFolder;
};

// setText followed by textEdited, so the dialog sees a user edit.
void TypePassword(QLineEdit* edit, const QString& password) {
    edit->setText(password);
    Q_EMIT edit->textEdited(edit->text());
}

// With no keyring, a typed password is kept in config.ini (the user is told
// where), and neither a later close nor a restart brings the old one back.
TEST_F(NoKeyringTest, ATypedPasswordIsKeptInConfigAndNoCloseBringsTheOldOneBack) {
    // Skipped inside a keyring child, where a keyring does answer.
    if (!qEnvironmentVariableIsEmpty("TICKERLY_KEYRING_CHILD"))
        GTEST_SKIP() << "a keyring runs for this process";
    WriteConfig({{QStringLiteral("ProxyPassword"), QStringLiteral("s3cret")}});
    // With no keyring, migration leaves the password in the file and in the settings.
    MigrateProxyPassword();
    EXPECT_EQ(Stored("ProxyPassword"), "s3cret");
    EXPECT_EQ(Settings()->ProxyPassword, "s3cret");

    TypePassword(Child<QLineEdit>("edtProxyPassword"), QStringLiteral("typed-new"));
    Close();
    EXPECT_EQ(Stored("ProxyPassword"), "typed-new");
    EXPECT_EQ(Settings()->ProxyPassword, "typed-new");
    // Exactly one box, naming config.ini but not the password.
    ASSERT_EQ(FBoxes.size(), 1);
    EXPECT_TRUE(FBoxes[0].contains(QStringLiteral("config.ini"))) << FBoxes[0].toStdString();
    EXPECT_FALSE(FBoxes[0].contains(QStringLiteral("typed-new")));

    // A second open and close must keep typed-new.
    Dialog();
    Close();
    EXPECT_EQ(Settings()->ProxyPassword, "typed-new") << "a second close keeps the typed password";

    // A restart in small: the session password forgotten, settings loaded, migration run.
    ForgetSessionProxyPassword();
    LoadSettings();
    MigrateProxyPassword();
    EXPECT_EQ(Settings()->ProxyPassword, "typed-new") << "and so does a restart";

    // A command-line tool uses the password config.ini holds.
    WriteConfig({{QStringLiteral("ProxyType"), QStringLiteral("3")},
                 {QStringLiteral("ProxyAuth"), QStringLiteral("1")}});
    // With ProxyAuth 1 the command path loads the password config.ini holds.
    LoadProxyPasswordForCommand();
    EXPECT_EQ(Settings()->ProxyPassword, "typed-new");
}

// Neither keyring nor config.ini takes the typed password: it is used for the
// session, the user is told it is not kept, and a re-read of the old file
// password at the next close does not replace it.
TEST_F(NoKeyringTest, APasswordNothingCouldKeepStillOutlivesTheNextClose) {
    if (!qEnvironmentVariableIsEmpty("TICKERLY_KEYRING_CHILD"))
        GTEST_SKIP() << "a keyring runs for this process";
    WriteConfig({{QStringLiteral("ProxyPassword"), QStringLiteral("old")}});
    MigrateProxyPassword();
    TypePassword(Child<QLineEdit>("edtProxyPassword"), QStringLiteral("typed"));
    {
        // The block makes both closes unable to write config.ini; the test skips when it cannot
        // hold.
        TFolderWriteBlock block(FDir.path());
        if (!block.Blocked())
            GTEST_SKIP() << "the data folder cannot be made unwritable here";
        Close();
        Dialog();
        Close();
    }
    // After the block is lifted, the session still uses typed, not the file's old.
    EXPECT_EQ(Settings()->ProxyPassword, "typed");
    ASSERT_FALSE(FBoxes.isEmpty());
    // The box says the password is not kept past the next start.
    EXPECT_TRUE(FBoxes[0].contains(QStringLiteral("下次启动"))) << FBoxes[0].toStdString();
}

// Run inside a private session bus with gnome-keyring (see KeyringMigration):
// a keyring that works.
TEST_F(SettingsDialogTest, KeyringChildMovesThePassword) {
    if (qgetenv("TICKERLY_KEYRING_CHILD") != "unlocked")
        GTEST_SKIP() << "runs only under its own session bus";
    // With no proxy that authenticates the keyring is not asked at start-up.
    ASSERT_TRUE(WriteSecretBlocking(QString::fromLatin1(kProxyPasswordKey), QStringLiteral("kept")).ok());
    MigrateProxyPassword();
    EXPECT_TRUE(Settings()->ProxyPassword.isEmpty());

    WriteConfig({{QStringLiteral("ProxyPassword"), QStringLiteral("s3cret")},
                 {QStringLiteral("ProxyType"), QStringLiteral("2")},
                 {QStringLiteral("ProxyAuth"), QStringLiteral("1")}});
    // With an authenticating proxy, migration moves s3cret from config.ini into the keyring and
    // removes it from the file.
    MigrateProxyPassword();
    EXPECT_EQ(Stored("ProxyPassword"), "<missing>");
    EXPECT_FALSE(ConfigBytes().contains("s3cret"));
    EXPECT_EQ(Settings()->ProxyPassword, "s3cret");

    // The re-read at close keeps it; a new one replaces it in the keyring.
    QLineEdit* edit = Child<QLineEdit>("edtProxyPassword");
    // The edit shows the migrated password.
    EXPECT_EQ(edit->text(), "s3cret");
    TypePassword(edit, QStringLiteral("second"));
    Close();
    EXPECT_EQ(Settings()->ProxyPassword, "second");
    EXPECT_FALSE(ConfigBytes().contains("second"));
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join(u'|').toStdString();

    // A later start reads it back from the keyring.
    ForgetSessionProxyPassword();
    LoadSettings();
    EXPECT_TRUE(Settings()->ProxyPassword.isEmpty());
    MigrateProxyPassword();
    EXPECT_EQ(Settings()->ProxyPassword, "second");

    // So does a command-line tool, once its proxy wants a password, without
    // touching config.ini.
    ForgetSessionProxyPassword();
    WriteConfig({{QStringLiteral("ProxyType"), QStringLiteral("3")},
                 {QStringLiteral("ProxyAuth"), QStringLiteral("0")}});
    // With ProxyAuth 0, no password is loaded.
    LoadProxyPasswordForCommand();
    EXPECT_TRUE(Settings()->ProxyPassword.isEmpty()) << "no authentication, no keyring asked";
    WriteConfig({{QStringLiteral("ProxyAuth"), QStringLiteral("1")}});
    // Snapshot to show that loading for a tool leaves config.ini byte for byte unchanged.
    const QByteArray config = ConfigBytes();
    LoadProxyPasswordForCommand();
    EXPECT_EQ(Settings()->ProxyPassword, "second");
    EXPECT_EQ(ConfigBytes(), config);
}

// A working keyring takes the typed password, but config.ini's older clear
// copy cannot be removed: the next start still uses the new one.
TEST_F(SettingsDialogTest, KeyringChildNeverBringsBackACopyItCouldNotRemove) {
    if (qgetenv("TICKERLY_KEYRING_CHILD") != "unlocked")
        GTEST_SKIP() << "runs only under its own session bus";
    WriteConfig({{QStringLiteral("ProxyType"), QStringLiteral("3")},
                 {QStringLiteral("ProxyAuth"), QStringLiteral("1")}});
    // The clear copy old is written after settings were loaded, so only the file holds it.
    ASSERT_TRUE(IniWriteString(ConfigIniFile(), "LastInfo", "ProxyPassword", "old"));
    TypePassword(Child<QLineEdit>("edtProxyPassword"), QStringLiteral("newest"));
    {
        TFolderWriteBlock block(FDir.path());
        if (!block.Blocked())
            GTEST_SKIP() << "the data folder cannot be made unwritable here";
        Close();
    }
    // The close could not remove old from the blocked file.
    EXPECT_EQ(Stored("ProxyPassword"), "old");
    ASSERT_FALSE(FBoxes.isEmpty());
    ForgetSessionProxyPassword();
    LoadSettings();
    MigrateProxyPassword();
    // The next start takes newest from the keyring despite the stale copy, and removes the copy
    // now that it can.
    EXPECT_EQ(Settings()->ProxyPassword, "newest");
    EXPECT_EQ(Stored("ProxyPassword"), "<missing>") << "the stale copy goes once it can";
}

// A keyring that holds an old password but is locked, or one that refuses
// every write: the typed password goes to config.ini, the user is told, and
// the next start uses it.
TEST_F(SettingsDialogTest, KeyringChildThatCannotTakeThePasswordLeavesItInConfig) {
    const QByteArray mode = qgetenv("TICKERLY_KEYRING_CHILD");
    if (mode != "locked" && mode != "refusing")
        GTEST_SKIP() << "runs only under its own session bus";
    WriteConfig({{QStringLiteral("ProxyType"), QStringLiteral("1")},
                 {QStringLiteral("ProxyAuth"), QStringLiteral("1")}});
    // locked: the keyring holds old, then the login collection is locked over D-Bus, and dbus-send
    // must exit with 0.
    if (mode == "locked") {
        ASSERT_TRUE(WriteSecretBlocking(QString::fromLatin1(kProxyPasswordKey), QStringLiteral("old")).ok());
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("dbus-send"),
                              {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.freedesktop.secrets"),
                               QStringLiteral("/org/freedesktop/secrets"),
                               QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                               QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")}),
            0);
    } else {
        // refusing: old sits in config.ini and migration leaves it there.
        ASSERT_TRUE(IniWriteString(ConfigIniFile(), "LastInfo", "ProxyPassword", "old"));
        LoadSettings();
        MigrateProxyPassword();
        EXPECT_EQ(Settings()->ProxyPassword, "old");
        EXPECT_EQ(Stored("ProxyPassword"), "old") << "the file keeps it until a keyring takes it";
    }
    TypePassword(Child<QLineEdit>("edtProxyPassword"), QStringLiteral("new"));
    Close();
    EXPECT_EQ(Stored("ProxyPassword"), "new");
    ASSERT_EQ(FBoxes.size(), 1);
    EXPECT_TRUE(FBoxes[0].contains(QStringLiteral("config.ini"))) << FBoxes[0].toStdString();

    ForgetSessionProxyPassword();
    LoadSettings();
    MigrateProxyPassword();
    EXPECT_EQ(Settings()->ProxyPassword, "new");
}

// Each child runs this program again under its own session bus and keyring
// daemon; the keyring's state is set up by the script.
TEST(KeyringMigration, PasswordFollowsWhatARealSecretServiceDoes) {
    // Runs in the parent only, so a child starts no children of its own.
    if (!qEnvironmentVariableIsEmpty("TICKERLY_KEYRING_CHILD"))
        GTEST_SKIP();
    struct Case {
        const char* mode;
        const char* daemon;
        const char* tests;
    };
    // Feeds a password on stdin to unlock the daemon, with only the secrets component.
    const char* unlocked = "printf 'tickerly-test' | gnome-keyring-daemon --unlock --components=secrets";
    // Each case is the child mode, the command starting the daemon and a gtest filter of the tests
    // to run, separated by ':'.
    for (const Case& c : {Case{"unlocked", unlocked,
                               "SettingsDialogTest.KeyringChildMovesThePassword:"
                               "SettingsDialogTest.KeyringChildNeverBringsBackACopyItCouldNotRemove"},
                          Case{"locked", unlocked,
                               "SettingsDialogTest.KeyringChildThatCannotTakeThePasswordLeavesItInConfig"},
                          // Never unlocked, the daemon has no keyring to write to and cannot ask for one.
                          Case{"refusing", "gnome-keyring-daemon --start --components=secrets",
                               "SettingsDialogTest.KeyringChildThatCannotTakeThePasswordLeavesItInConfig"}}) {
        // A fresh data home per child, so each keyring's files start empty.
        QTemporaryDir home;
        // The script exports the data home and mode, unsets DISPLAY, starts the daemon with its
        // output discarded, then replaces itself with this program under the filter.
        const QString script =
            QStringLiteral("export XDG_DATA_HOME=\"%1\" TICKERLY_KEYRING_CHILD=%2; unset DISPLAY; "
                           "%3 >/dev/null 2>&1; exec \"%4\" --gtest_filter=%5")
                .arg(home.path(), QString::fromLatin1(c.mode), QString::fromLatin1(c.daemon),
                     QCoreApplication::applicationFilePath(), QString::fromLatin1(c.tests));
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        // dbus-run-session gives the script a private session bus that ends with it.
        child.start(QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        // A limit of 120000 ms per child.
        ASSERT_TRUE(child.waitForFinished(120000)) << c.mode;
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << c.mode << "\n" << out.toStdString();
        // A child that skipped would pass without testing, so SKIPPED in its output fails the
        // case, and [  PASSED  ] must appear.
        EXPECT_FALSE(out.contains(QStringLiteral("SKIPPED"))) << c.mode << "\n" << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ]"))) << c.mode << "\n" << out.toStdString();
    }
}
} // namespace
