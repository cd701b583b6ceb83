#pragma once
// The settings dialog "基本设置" (component FFormSetting), opened modally from
// the main window's "界面设置" and made for each opening. Most visual settings
// take effect while it is open; closing it (there is no cancel) stores what
// the controls show. Only values the user changed are written, so a stored
// value the controls cannot show (an alpha of 255, a font size of 25, a font
// that is not installed, a proxy type this version does not know) survives
// an open and close untouched. Everything goes to config.ini in one atomic
// replacement; the proxy password goes to the desktop's keyring.
//
// Child widgets carry the component names as object names (trbBackAlpha,
// cbFont, ckFixBK816, lbShowField, ...).

#include "core/settings/Settings.h"
#include "ui/base/BasDialog.h"

#include <QColor>
#include <QMap>
#include <QSet>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class TFMain;
class THotKeyPage;

class TFFormSetting : public TFBasDialog {
    Q_OBJECT
public:
    explicit TFFormSetting(TFMain& main);
    ~TFFormSetting() override;

    // The colour dialog; tests answer it. An invalid colour is a cancel.
    static std::function<QColor(const QColor& initial)>& ColorAsker();

    // "标准颜色方案" (0) and "透明颜色方案" (1) of the split button.
    void ApplyPreset(int preset);
    // What the last close could not do, for the user (empty when all went well).
    const QString& CloseMessage() const { return FCloseMessage; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildLookPage();
    QWidget* BuildFieldsPage();
    QWidget* BuildSystemPage();
    void BuildDesktopNoticesBox(class QVBoxLayout* layout);
    QWidget* BuildIconPage();
    QWidget* BuildMainLookPage();
    QSlider* AddSlider(class QGridLayout* grid, int row, const char* name, const QString& caption, int min,
                       int max, int value, QLabel** valueLabel);
    QPushButton* AddSwatch(class QGridLayout* grid, int row, int col, const char* name,
                           const QString& caption, Argb TSettings::*member, const char* key);
    void LoadControls();
    void ShowSliders();
    void ShowSwatches();
    void ShowMarkControls();

    // Live changes: the value goes into the snapshot at once and is marked
    // for the write at close.
    void ChangeLive(const char* key, const std::function<void(TSettings&)>& change);
    void OnAlpha(QSlider* slider, int TSettings::*member, const char* key, int value);
    void OnFontSize(int value);
    void OnFont(const QString& name);
    void OnRefresh(int value);
    void OnSwatch(QPushButton* swatch, Argb TSettings::*member, const char* key);
    void OnMarkType(int type);
    void OnFixBK(int index, bool checked);
    void OnUsePool(bool checked);
    // The chart pages changed ProgramIniPara: the open chart window follows.
    void OnChartPara();

    // Fields page.
    void LoadScheme(int n);
    void StoreScheme();
    void ApplySchemeToGrid(const QString& text);
    void AddField();
    void RemoveField();
    void MoveField(int step);
    void RestoreDefaultFields();
    QString SchemeText() const;

    void SaveOnClose();
    void SaveChartPara();
    void ShowValueLabels();

    TFMain& FMain;
    TSettings FOpening; // the snapshot when the dialog opened
    QSet<QString> FTouched;
    bool FClosed = false;
    QString FCloseMessage;

    QSlider* FBackAlpha = nullptr;
    QSlider* FForeAlpha = nullptr;
    QSlider* FPlusAlpha = nullptr;
    QSlider* FRefresh = nullptr;
    QSlider* FFontSize = nullptr;
    QLabel* FBackAlphaLabel = nullptr;
    QLabel* FForeAlphaLabel = nullptr;
    QLabel* FPlusAlphaLabel = nullptr;
    QLabel* FRefreshLabel = nullptr;
    QLabel* FFontSizeLabel = nullptr;
    QComboBox* FFont = nullptr;
    QCheckBox* FTwinkle = nullptr;
    QList<std::pair<QPushButton*, Argb TSettings::*>> FSwatches;
    QButtonGroup* FMarkType = nullptr;
    QPushButton* FMarkColor = nullptr;

    QButtonGroup* FScheme = nullptr;
    QListWidget* FAllFields = nullptr;
    QListWidget* FShowField = nullptr;
    // Scheme texts edited here, by scheme; written when the dialog closes.
    QMap<int, QString> FEditedSchemes;

    QCheckBox* FSaveFlow = nullptr;
    QLineEdit* FAPHRecords = nullptr;
    QLineEdit* FSoftName = nullptr;
    QCheckBox* FUsePool = nullptr;
    QCheckBox* FDesktopNotices = nullptr;
    QCheckBox* FFixBK[3] = {};
    QLineEdit* FFixCount = nullptr;
    QComboBox* FProxyType = nullptr;
    QLineEdit* FProxyServer = nullptr;
    QLineEdit* FProxyPort = nullptr;
    QCheckBox* FProxyAuth = nullptr;
    QLineEdit* FProxyUser = nullptr;
    QLineEdit* FProxyPassword = nullptr;
    QString FLoadedAPHRecords;
    QString FLoadedSoftName;
    bool FPasswordEdited = false;

    QListWidget* FIcons = nullptr;
    THotKeyPage* FHotKeys = nullptr;
    bool FChartParaChanged = false;
};

// Puts "ShowSetForm" into Openers(): the dialog over `main`, modal.
void RegisterSettingsDialog(TFMain& main);
