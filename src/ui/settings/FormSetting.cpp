/*
 * Implements the basic settings dialog, whose five tabs are filled from FOpening, a copy of the
 * settings taken when the dialog opens. After loading, handlers are connected so that each user
 * edit either changes the in-memory settings at once through ChangeLive or is only marked in
 * FTouched. Closing, by a non-spontaneous hide or by the destructor, runs SaveOnClose once.
 * SaveOnClose lays only the touched values over FOpening and writes the difference, the changed
 * text entries and the edited field schemes in one call. The proxy password, chart parameters and
 * hot keys are then saved by their own paths, and every failure is gathered into a single message.
 */
#include "ui/settings/FormSetting.h"

#include "core/charts/IniPara.h"
#include "core/grid/FixBK.h"
#include "core/grid/StockField.h"
#include "core/grid/StockGridModel.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/StockRec.h"
#include "core/screener/PoolRebuild.h"
#include "core/settings/DataFiles.h"
#include "core/settings/LoadSettings.h"
#include "core/settings/SettingsStore.h"
#include "platform/DesktopNotices.h"
#include "ui/base/MsgBoxes.h"
#include "ui/base/Openers.h"
#include "ui/boards/AList.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/Unusual.h"
#include "ui/charts/DayShape.h"
#include "ui/settings/ChartSettingsPage.h"
#include "ui/settings/ColorPresets.h"
#include "ui/settings/HotKeyPage.h"
#include "ui/settings/ProxyPassword.h"
#include "ui/ticker/Main.h"
#include "ui/ticker/TrayImages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString Str(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Keeps the alpha byte of the stored value, unlike Opaque.
QColor ToQColor(Argb c) {
    return QColor::fromRgba(c);
}

// Rebuilds the value from red, green and blue only, so any alpha in the chosen colour is dropped.
Argb Opaque(const QColor& c) {
    return ArgbFromRgb(c.red(), c.green(), c.blue());
}

// A disabled swatch shows a grey gradient instead of its colour and cannot be clicked; the stored
// colour is untouched.
void PaintSwatch(QPushButton* swatch, Argb color, bool enabled = true) {
    const QColor c = ToQColor(color);
    swatch->setStyleSheet(enabled ? QStringLiteral("background-color: %1;").arg(c.name())
                                  : QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:1,y2:1,"
                                                   "stop:0 #c0c0c0, stop:0.5 #808080, stop:1 #c0c0c0);"));
    swatch->setEnabled(enabled);
}

// The field code of a list item.
constexpr int kCodeRole = Qt::UserRole;

// This section of the settings store holds APHRecords, SoftName and the edited field schemes
// written at close.
const QString kLastInfo = QStringLiteral("LastInfo");

// Returns null when no such window is open, because qobject_cast yields null for a null or
// differently typed pointer.
TFDayShape* ChartWindow() {
    return qobject_cast<TFDayShape*>(Openers().Window(QStringLiteral("FDayShape")));
}

// The board windows that have a pool-tag column.
void ShowPoolTagColumns(bool visible) {
    // Each board window is changed only if it is open and of the expected type; otherwise it is
    // skipped.
    if (auto* w = qobject_cast<TFUnusual*>(Openers().Window(QStringLiteral("FUnusual"))))
        w->SetToolTagVisible(visible);
    if (auto* w = qobject_cast<TFAList*>(Openers().Window(QStringLiteral("FAList"))))
        w->SetToolTagVisible(visible);
    if (auto* w = qobject_cast<TFBKStocks*>(Openers().Window(QStringLiteral("FBKStocks"))))
        w->SetToolTagVisible(visible);
}

// Returns true only when none of pools 1, 2 and 3 exists in the pool list.
bool PoolListEmpty() {
    for (const char* pool : {"1", "2", "3"})
        if (PoolStocks().IsExistPool(QString::fromLatin1(pool)))
            return false;
    return true;
}
} // namespace

// A process-wide colour chooser used by this dialog's swatches and by the chart pages; while it is
// empty, QColorDialog is used. It is returned by reference so it can be set before a dialog is
// built.
std::function<QColor(const QColor&)>& TFFormSetting::ColorAsker() {
    static std::function<QColor(const QColor&)> asker;
    return asker;
}

// FOpening copies the settings as they were at opening, and every later comparison and the write
// at close are made against it.
TFFormSetting::TFFormSetting(TFMain& main)
    : TFBasDialog(QStringLiteral("FFormSetting"), Qt::Dialog), FMain(main), FOpening(*Settings()) {
    setWindowTitle(Str(u"基本设置"));
    // The chart window keeps the chart settings it has (and writes them when
    // it goes); without one they are read here.
    if (!ChartWindow())
        ProgramIniPara().Load(IniParaFile());
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(BuildLookPage(), Str(u"界面设置"));
    pages->addTab(BuildFieldsPage(), Str(u"显示字段"));
    pages->addTab(BuildSystemPage(), Str(u"系统设置"));
    pages->addTab(BuildIconPage(), Str(u"托盘图标"));
    FHotKeys = new THotKeyPage(FMain);
    pages->addTab(FHotKeys, Str(u"快捷键"));
    pages->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // LoadControls fills every page, so it must run after all five tabs are built; it also
    // connects the change handlers last.
    LoadControls();
    // The size is fixed after loading, so the font list and value labels are in place when the
    // hint is taken.
    setFixedSize(sizeHint());
}

// A normal close has already saved through hideEvent. This catches a dialog destroyed without a
// non-spontaneous hide, and FClosed keeps the save to a single run.
TFFormSetting::~TFFormSetting() {
    if (!FClosed)
        SaveOnClose();
}

// ---- building

QSlider* TFFormSetting::AddSlider(QGridLayout* grid, int row, const char* name, const QString& caption,
                                  int min, int max, int value, QLabel** valueLabel) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(min, max);
    // The value is set before any handler is connected in LoadControls, so this first value
    // triggers no change.
    slider->setValue(value);
    *valueLabel = new QLabel;
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(*valueLabel, row, 2);
    return slider;
}

QPushButton* TFFormSetting::AddSwatch(QGridLayout* grid, int row, int col, const char* name,
                                      const QString& caption, Argb TSettings::*member, const char* key) {
    auto* swatch = new QPushButton;
    swatch->setObjectName(QString::fromLatin1(name));
    swatch->setFixedSize(40, 18);
    grid->addWidget(new QLabel(caption), row, col);
    grid->addWidget(swatch, row, col + 1);
    // The swatch is recorded with its TSettings member so ShowSwatches can repaint every swatch,
    // for example after a preset.
    FSwatches.append({swatch, member});
    // key is captured as a pointer, so callers pass string literals that live as long as the
    // program. The same key is matched by a take call in SaveOnClose.
    connect(swatch, &QPushButton::clicked, this,
            [this, swatch, member, key] { OnSwatch(swatch, member, key); });
    return swatch;
}

QWidget* TFFormSetting::BuildLookPage() {
    auto* inner = new QTabWidget;
    inner->setObjectName(QStringLiteral("PageControl2"));
    inner->addTab(BuildMainLookPage(), Str(u"主界面"));
    // The chart pages get the same chooser as this dialog's own swatches, so one override in
    // ColorAsker covers both.
    const auto ask = [this](const QColor& initial) {
        return ColorAsker() ? ColorAsker()(initial) : QColorDialog::getColor(initial, this);
    };
    for (const auto& [chart, caption] : {std::pair{TChartSettingsPage::TChart::KLine, u"K线图"},
                                         std::pair{TChartSettingsPage::TChart::Intraday, u"分时线"}}) {
        // Both pages edit the one ProgramIniPara, and their changes reach an open chart window
        // through OnChartPara.
        auto* chartPage = new TChartSettingsPage(chart, ProgramIniPara(), ask);
        connect(chartPage, &TChartSettingsPage::changed, this, &TFFormSetting::OnChartPara);
        inner->addTab(chartPage, Str(caption));
    }

    auto* style = new QToolButton;
    style->setObjectName(QStringLiteral("btnStyle"));
    style->setText(Str(u"设置界面风格"));
    style->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(style);
    QAction* standard = menu->addAction(Str(u"标准颜色方案"));
    standard->setObjectName(QStringLiteral("popRecoverStandard"));
    QAction* transparent = menu->addAction(Str(u"透明颜色方案"));
    transparent->setObjectName(QStringLiteral("popRecoverTrans"));
    style->setMenu(menu);
    // A click on the button face opens the same menu as the arrow, so no scheme is applied until
    // one is picked from the menu.
    connect(style, &QToolButton::clicked, style, &QToolButton::showMenu);
    // ApplyPreset maps 0 to the standard scheme and any other number to the transparent one.
    connect(standard, &QAction::triggered, this, [this] { ApplyPreset(0); });
    connect(transparent, &QAction::triggered, this, [this] { ApplyPreset(1); });

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(inner);
    layout->addWidget(style, 0, Qt::AlignLeft);
    return page;
}

QWidget* TFFormSetting::BuildMainLookPage() {
    // The sliders start from the opening snapshot, and their labels stay empty until LoadControls
    // calls ShowValueLabels.
    const TSettings& s = FOpening;
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    // A stored 255 is clamped by the slider to 254, while the label beside it shows the stored
    // number from the settings.
    FBackAlpha =
        AddSlider(grid, 0, "trbBackAlpha", Str(u"背景透明度"), 1, 254, s.BackAlpha, &FBackAlphaLabel);
    FForeAlpha =
        AddSlider(grid, 1, "trbForeAlpha", Str(u"界面透明度"), 1, 254, s.ForeAlpha, &FForeAlphaLabel);
    FRefresh = AddSlider(grid, 2, "trbRefreshInterval", Str(u"信息刷新频率"), 1, 15, s.RefreshInterval,
                         &FRefreshLabel);
    FFontSize = AddSlider(grid, 3, "trbFontSize", Str(u"字体大小"), 8, 20, s.FontSize, &FFontSizeLabel);
    FFont = new QComboBox;
    FFont->setObjectName(QStringLiteral("cbFont"));
    grid->addWidget(new QLabel(Str(u"字体")), 4, 0);
    grid->addWidget(FFont, 4, 1, 1, 2);
    FTwinkle = new QCheckBox(Str(u"股价变化加强闪烁"));
    FTwinkle->setObjectName(QStringLiteral("ckbTwinkle"));
    grid->addWidget(FTwinkle, 5, 0, 1, 3);

    auto* colours = new QGridLayout;
    AddSwatch(colours, 0, 0, "spColorBack", Str(u"背景色"), &TSettings::BackColor, "BackColor");
    AddSwatch(colours, 1, 0, "spColorFront", Str(u"前景色"), &TSettings::ForeColor, "ForeColor");
    AddSwatch(colours, 2, 0, "spColorTitle", Str(u"标题字体色"), &TSettings::TitleFontColor,
              "TitleFontColor");
    AddSwatch(colours, 0, 2, "spColorUp", Str(u"上涨字体色"), &TSettings::rise, "rise");
    AddSwatch(colours, 1, 2, "spColorDown", Str(u"下跌字体色"), &TSettings::fall, "fall");
    AddSwatch(colours, 2, 2, "spColorEN", Str(u"平字体色"), &TSettings::flat, "flat");

    auto* mark = new QGroupBox(Str(u"主界面标识选中的自选股方式"));
    auto* markGrid = new QGridLayout(mark);
    // Button ids 0 to 2 are the SelTagType values that ShowMarkControls reads: 0 needs no colour
    // and 1 is the only one that uses the fill alpha.
    FMarkType = new QButtonGroup(this);
    const char16_t* markCaptions[] = {u"粗体", u"底色", u"下画线"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(Str(markCaptions[i]));
        radio->setObjectName(QStringLiteral("rdbSelTag%1").arg(i));
        FMarkType->addButton(radio, i);
        markGrid->addWidget(radio, 0, i);
    }
    FMarkColor = new QPushButton;
    FMarkColor->setObjectName(QStringLiteral("spSelTagType"));
    FMarkColor->setFixedSize(40, 18);
    markGrid->addWidget(new QLabel(Str(u"顔色")), 1, 0);
    markGrid->addWidget(FMarkColor, 1, 1);
    // Unlike the other sliders, this one gets its value in LoadControls rather than here.
    FPlusAlpha = new QSlider(Qt::Horizontal);
    FPlusAlpha->setObjectName(QStringLiteral("trbPlusAlpha"));
    FPlusAlpha->setRange(1, 254);
    FPlusAlphaLabel = new QLabel;
    markGrid->addWidget(new QLabel(Str(u"透明度")), 2, 0);
    markGrid->addWidget(FPlusAlpha, 2, 1);
    markGrid->addWidget(FPlusAlphaLabel, 2, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(colours);
    layout->addWidget(mark);
    layout->addStretch();
    return page;
}

QWidget* TFFormSetting::BuildFieldsPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    FScheme = new QButtonGroup(this);
    auto* schemes = new QGroupBox;
    schemes->setObjectName(QStringLiteral("rgShowFieldType"));
    auto* schemeRow = new QHBoxLayout(schemes);
    // Button id n is the scheme number 0 to 2, matching ShowFieldType.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(Str(u"显示字段方案") + QString::number(i + 1));
        FScheme->addButton(radio, i);
        schemeRow->addWidget(radio);
    }
    FAllFields = new QListWidget;
    FAllFields->setObjectName(QStringLiteral("lbAllFields"));
    FShowField = new QListWidget;
    FShowField->setObjectName(QStringLiteral("lbShowField"));
    // Every known field is offered. Schemes hold the code stored under kCodeRole, not the shown
    // name.
    const TStockFieldList catalogue;
    for (int i = 0; i < catalogue.Count(); ++i) {
        auto* item = new QListWidgetItem(catalogue.At(i)->Name, FAllFields);
        item->setData(kCodeRole, catalogue.At(i)->FieldCode);
    }
    auto button = [](const char* name, const QString& text) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* add = button("btnAddField", QStringLiteral("→"));
    QPushButton* remove = button("btnDelField", QStringLiteral("←"));
    QPushButton* up = button("btnUpField", QStringLiteral("↑"));
    QPushButton* down = button("btnDownField", QStringLiteral("↓"));
    QPushButton* defaults = button("btnDefaultField", Str(u"还原默认设置"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, remove, up, down, defaults})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addWidget(schemes, 0, 0, 1, 3);
    layout->addWidget(FAllFields, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(FShowField, 1, 2);

    connect(add, &QPushButton::clicked, this, &TFFormSetting::AddField);
    // A double-click on either list does the same as the arrow button between them.
    connect(FAllFields, &QListWidget::itemDoubleClicked, this, &TFFormSetting::AddField);
    connect(remove, &QPushButton::clicked, this, &TFFormSetting::RemoveField);
    connect(FShowField, &QListWidget::itemDoubleClicked, this, &TFFormSetting::RemoveField);
    connect(up, &QPushButton::clicked, this, [this] { MoveField(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveField(1); });
    connect(defaults, &QPushButton::clicked, this, &TFFormSetting::RestoreDefaultFields);
    return page;
}

QWidget* TFFormSetting::BuildSystemPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    FSaveFlow = new QCheckBox(Str(u"节省流量（开启节省流量后，只刷新可见自选股，同时界面隐藏不刷新）"));
    FSaveFlow->setObjectName(QStringLiteral("ckbSaveFlow"));
    layout->addWidget(FSaveFlow);
    auto* edits = new QGridLayout;
    FAPHRecords = new QLineEdit;
    FAPHRecords->setObjectName(QStringLiteral("edtAPHRecords"));
    FSoftName = new QLineEdit;
    FSoftName->setObjectName(QStringLiteral("edtSoftName"));
    edits->addWidget(new QLabel(Str(u"盘口异动沪深A股排行记录数量")), 0, 0);
    edits->addWidget(FAPHRecords, 0, 1);
    edits->addWidget(new QLabel(Str(u"启动界面软件标题")), 1, 0);
    edits->addWidget(FSoftName, 1, 1);
    layout->addLayout(edits);
    FUsePool = new QCheckBox(Str(u"股票池（开启股票池标识信息）"));
    FUsePool->setObjectName(QStringLiteral("ckbUseStockPool"));
    layout->addWidget(FUsePool);
    BuildDesktopNoticesBox(layout);

    auto* fixed = new QGroupBox(Str(u"主界面中显示如下固定板块"));
    auto* fixedLayout = new QGridLayout(fixed);
    // Index i ties this box to the i-th fixed board, in the same order as the ShowFixBK815 to 817
    // flags in LoadControls and OnFixBK.
    for (int i = 0; i < 3; ++i) {
        const TFixBKDef& def = FixBKDefs()[size_t(i)];
        FFixBK[i] = new QCheckBox(QString::fromUtf8(def.Name));
        FFixBK[i]->setObjectName(QStringLiteral("ckFix") + QString::fromLatin1(def.Code));
        fixedLayout->addWidget(FFixBK[i], 0, i);
    }
    FFixCount = new QLineEdit;
    FFixCount->setObjectName(QStringLiteral("edtFixStockCount"));
    fixedLayout->addWidget(new QLabel(Str(u"每个固定板块只显示当天涨幅最大的前")), 1, 0);
    fixedLayout->addWidget(FFixCount, 1, 1);
    fixedLayout->addWidget(new QLabel(Str(u"个股票")), 1, 2);
    layout->addWidget(fixed);

    auto* proxy = new QGroupBox(Str(u"代理"));
    auto* proxyLayout = new QGridLayout(proxy);
    FProxyType = new QComboBox;
    FProxyType->setObjectName(QStringLiteral("cbProxyType"));
    // The item index is stored as ProxyType, so this order is what LoadControls and SaveOnClose
    // rely on.
    FProxyType->addItems(
        {Str(u"不使用"), QStringLiteral("Socks4"), QStringLiteral("Socks5"), QStringLiteral("http")});
    FProxyServer = new QLineEdit;
    FProxyServer->setObjectName(QStringLiteral("edtProxyServer"));
    FProxyPort = new QLineEdit;
    FProxyPort->setObjectName(QStringLiteral("edtProxyPort"));
    FProxyAuth = new QCheckBox(Str(u"代理身份验证"));
    FProxyAuth->setObjectName(QStringLiteral("ckbProxyAuth"));
    FProxyUser = new QLineEdit;
    FProxyUser->setObjectName(QStringLiteral("edtProxyUsername"));
    FProxyPassword = new QLineEdit;
    FProxyPassword->setObjectName(QStringLiteral("edtProxyPassword"));
    FProxyPassword->setEchoMode(QLineEdit::Password);
    proxyLayout->addWidget(new QLabel(Str(u"类型：")), 0, 0);
    proxyLayout->addWidget(FProxyType, 0, 1);
    proxyLayout->addWidget(new QLabel(Str(u"代理地址：")), 1, 0);
    proxyLayout->addWidget(FProxyServer, 1, 1);
    proxyLayout->addWidget(new QLabel(Str(u"代理端口：")), 2, 0);
    proxyLayout->addWidget(FProxyPort, 2, 1);
    proxyLayout->addWidget(FProxyAuth, 3, 0, 1, 2);
    proxyLayout->addWidget(new QLabel(Str(u"用户名：")), 4, 0);
    proxyLayout->addWidget(FProxyUser, 4, 1);
    proxyLayout->addWidget(new QLabel(Str(u"密码：")), 5, 0);
    proxyLayout->addWidget(FProxyPassword, 5, 1);
    layout->addWidget(proxy);
    layout->addStretch();
    return page;
}

// Greyed out, with the reason beside it, on a desktop without a notification centre.
void TFFormSetting::BuildDesktopNoticesBox(QVBoxLayout* layout) {
    FDesktopNotices = new QCheckBox(Str(u"提醒同时发送到桌面通知中心"));
    FDesktopNotices->setObjectName(QStringLiteral("ckbDesktopNotices"));
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("lblDesktopNotices"));
    note->setTextFormat(Qt::PlainText);
    // The object is created only to ask whether notices can be shown, and it is released when this
    // method returns.
    const std::unique_ptr<DesktopNotices> notices = CreateDesktopNotices();
    if (!notices->available()) {
        FDesktopNotices->setEnabled(false);
        note->setText(notices->unavailableReason());
    }
    // The note hides when there is no reason to show, so an available notification centre leaves
    // just the check box.
    note->setVisible(!note->text().isEmpty());
    auto* row = new QHBoxLayout;
    row->addWidget(FDesktopNotices);
    row->addWidget(note);
    row->addStretch();
    layout->addLayout(row);
}

QWidget* TFFormSetting::BuildIconPage() {
    FIcons = new QListWidget;
    FIcons->setObjectName(QStringLiteral("lvIcons"));
    FIcons->setViewMode(QListView::IconMode);
    FIcons->setIconSize(QSize(16, 16));
    // The item data is the index stored as IconIndex when the item is clicked.
    for (int i = 0; i < TrayIconCount(); ++i) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(TrayIconImage(i))), QString(), FIcons);
        item->setData(Qt::UserRole, i);
    }
    return FIcons;
}

// ---- opening

void TFFormSetting::LoadControls() {
    // Controls start from FOpening. The Show helpers below read the live settings, which at this
    // point still equal it.
    const TSettings& s = FOpening;
    // Installed fonts; a stored font that is not installed is listed too, so
    // it shows as it is and stays unless the user picks another.
    QStringList families = QFontDatabase::families();
    if (!families.contains(s.Font))
        families.prepend(s.Font);
    FFont->addItems(families);
    FFont->setCurrentText(s.Font);
    FPlusAlpha->setValue(s.PlusAlpha);
    FTwinkle->setChecked(s.Twinkle);
    // A SelTagType outside 0 to 2 leaves no radio button checked.
    if (QAbstractButton* b = FMarkType->button(s.SelTagType))
        b->setChecked(true);
    ShowSwatches();
    ShowMarkControls();
    ShowValueLabels();

    FSaveFlow->setChecked(s.SaveFlow);
    // The loaded texts are kept so SaveOnClose writes an entry only when its text differs; the
    // third argument applies when the key is absent.
    FLoadedAPHRecords = SettingsStore().Value(kLastInfo, QStringLiteral("APHRecords"), QStringLiteral("30"));
    FAPHRecords->setText(FLoadedAPHRecords);
    FLoadedSoftName = SettingsStore().Value(kLastInfo, QStringLiteral("SoftName"), QStringLiteral("Vantelo"));
    FSoftName->setText(FLoadedSoftName);
    FUsePool->setChecked(s.UsePool);
    FDesktopNotices->setChecked(s.DesktopNotices);
    const bool fix[3] = {s.ShowFixBK815, s.ShowFixBK816, s.ShowFixBK817};
    for (int i = 0; i < 3; ++i)
        FFixBK[i]->setChecked(fix[i]);
    FFixCount->setText(QString::number(s.ShowFixStockCount));
    if (s.ProxyType >= 0 && s.ProxyType < FProxyType->count())
        FProxyType->setCurrentIndex(s.ProxyType);
    else
        FProxyType->setCurrentIndex(-1); // a type this version does not know stays unless chosen
    FProxyServer->setText(s.ProxyServer);
    FProxyPort->setText(s.ProxyPort);
    FProxyAuth->setChecked(s.ProxyAuth);
    FProxyUser->setText(s.ProxyUsername);
    FProxyPassword->setText(s.ProxyPassword);
    FProxyUser->setEnabled(s.ProxyAuth);
    FProxyPassword->setEnabled(s.ProxyAuth);
    // An IconIndex outside the list leaves no icon selected.
    if (s.IconIndex >= 0 && s.IconIndex < FIcons->count())
        FIcons->setCurrentRow(s.IconIndex);
    if (QAbstractButton* b = FScheme->button(s.ShowFieldType))
        b->setChecked(true);
    // Fills the shown-field list for the scheme in use.
    LoadScheme(s.ShowFieldType);

    // Connected after loading, so only the user's changes count.
    connect(FBackAlpha, &QSlider::valueChanged, this,
            [this](int v) { OnAlpha(FBackAlpha, &TSettings::BackAlpha, "BackAlpha", v); });
    connect(FForeAlpha, &QSlider::valueChanged, this,
            [this](int v) { OnAlpha(FForeAlpha, &TSettings::ForeAlpha, "ForeAlpha", v); });
    connect(FPlusAlpha, &QSlider::valueChanged, this,
            [this](int v) { OnAlpha(FPlusAlpha, &TSettings::PlusAlpha, "PlusAlpha", v); });
    // Refresh has its own handler because it also restarts the main window's timer.
    connect(FFontSize, &QSlider::valueChanged, this, &TFFormSetting::OnFontSize);
    connect(FRefresh, &QSlider::valueChanged, this, &TFFormSetting::OnRefresh);
    // textActivated is emitted only on a user choice, not on setCurrentText, so neither the
    // loading above nor a preset counts as a font change.
    connect(FFont, &QComboBox::textActivated, this, &TFFormSetting::OnFont);
    connect(FTwinkle, &QCheckBox::toggled, this,
            [this](bool on) { ChangeLive("Twinkle", [on](TSettings& t) { t.Twinkle = on; }); });
    // idClicked is not emitted by setChecked, so ApplyPreset can check a radio button without
    // calling OnMarkType.
    connect(FMarkType, &QButtonGroup::idClicked, this, &TFFormSetting::OnMarkType);
    connect(FMarkColor, &QPushButton::clicked, this,
            [this] { OnSwatch(FMarkColor, &TSettings::SelTagColor, "SelTagColor"); });
    connect(FUsePool, &QCheckBox::toggled, this, &TFFormSetting::OnUsePool);
    for (int i = 0; i < 3; ++i)
        connect(FFixBK[i], &QCheckBox::toggled, this, [this, i](bool on) { OnFixBK(i, on); });
    // These values are read from their controls only at close; here the key is only marked.
    connect(FSaveFlow, &QCheckBox::toggled, this, [this] { FTouched.insert(QStringLiteral("SaveFlow")); });
    connect(FDesktopNotices, &QCheckBox::toggled, this,
            [this] { FTouched.insert(QStringLiteral("DesktopNotices")); });
    connect(FProxyType, &QComboBox::activated, this,
            [this] { FTouched.insert(QStringLiteral("ProxyType")); });
    connect(FProxyServer, &QLineEdit::textEdited, this,
            [this] { FTouched.insert(QStringLiteral("ProxyServer")); });
    connect(FProxyPort, &QLineEdit::textEdited, this,
            [this] { FTouched.insert(QStringLiteral("ProxyPort")); });
    connect(FProxyUser, &QLineEdit::textEdited, this,
            [this] { FTouched.insert(QStringLiteral("ProxyUsername")); });
    // The password is not tracked in FTouched. This flag lets SaveOnClose pass it to
    // SaveProxyPassword separately.
    connect(FProxyPassword, &QLineEdit::textEdited, this, [this] { FPasswordEdited = true; });
    connect(FProxyAuth, &QCheckBox::toggled, this, [this](bool on) {
        FTouched.insert(QStringLiteral("ProxyAuth"));
        FProxyUser->setEnabled(on);
        FProxyPassword->setEnabled(on);
    });
    connect(FFixCount, &QLineEdit::textEdited, this,
            [this] { FTouched.insert(QStringLiteral("ShowFixStockCount")); });
    // The main window applies the switch at once. Keeping FOpening in step means WriteDifference
    // at close finds no ShowFieldType change to write again.
    connect(FScheme, &QButtonGroup::idClicked, this, [this](int n) {
        FMain.SwitchShowFieldType(n);
        FOpening.ShowFieldType = n; // written by the switch
        LoadScheme(n);
        // A scheme edited earlier in this dialog shows as edited.
        if (FEditedSchemes.contains(n))
            ApplySchemeToGrid(FEditedSchemes.value(n));
    });
    // Unlike the other settings, the tray icon is written to the store at once. FOpening follows
    // only on success, so the close write does not repeat it, and a failed write keeps the old
    // icon.
    connect(FIcons, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = item->data(Qt::UserRole).toInt();
        if (!SettingsStore().Change([index](TSettings& t) { t.IconIndex = index; })) {
            InfoMsgBox(QStringLiteral("托盘图标未能写入 config.ini。"));
            return;
        }
        FOpening.IconIndex = index;
        FMain.PrepareTrayIcons();
    });
}

// The labels follow the live settings, not the sliders, so each shows the stored number even where
// its slider has clamped it.
void TFFormSetting::ShowValueLabels() {
    const TSettings& s = *Settings();
    FBackAlphaLabel->setText(QString::number(s.BackAlpha));
    FForeAlphaLabel->setText(QString::number(s.ForeAlpha));
    FPlusAlphaLabel->setText(QString::number(s.PlusAlpha));
    FFontSizeLabel->setText(QString::number(s.FontSize));
    FRefreshLabel->setText(QString::number(s.RefreshInterval) + Str(u"秒"));
}

// Each slider is blocked while set, so moving it to the stored value does not fire OnAlpha,
// OnFontSize or OnRefresh and mark its key again.
void TFFormSetting::ShowSliders() {
    const TSettings& s = *Settings();
    const std::pair<QSlider*, int> sliders[] = {{FBackAlpha, s.BackAlpha},
                                                {FForeAlpha, s.ForeAlpha},
                                                {FPlusAlpha, s.PlusAlpha},
                                                {FFontSize, s.FontSize},
                                                {FRefresh, s.RefreshInterval}};
    for (const auto& [slider, value] : sliders) {
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
    ShowValueLabels();
}

void TFFormSetting::ShowSwatches() {
    const TSettings& s = *Settings();
    for (const auto& [swatch, member] : FSwatches)
        PaintSwatch(swatch, s.*member);
}

void TFFormSetting::ShowMarkControls() {
    const TSettings& s = *Settings();
    // Bold needs neither colour nor fill; underline only a colour.
    PaintSwatch(FMarkColor, s.SelTagColor, s.SelTagType != 0);
    // The fill alpha matters only for mark type 1, so the slider is usable only then.
    FPlusAlpha->setEnabled(s.SelTagType == 1);
}

// ---- live changes

void TFFormSetting::ChangeLive(const char* key, const std::function<void(TSettings&)>& change) {
    // Every live change goes through here. The key must match a take call in SaveOnClose, or the
    // change is shown but never written.
    SettingsStore().ChangeInMemory(change);
    FTouched.insert(QString::fromLatin1(key));
}

void TFFormSetting::OnAlpha(QSlider*, int TSettings::*member, const char* key, int value) {
    // A value already in the settings returns early, so an unchanged slider position does not mark
    // the key.
    if (Settings().get()->*member == value)
        return;
    ChangeLive(key, [member, value](TSettings& s) { s.*member = value; });
    ShowValueLabels();
}

void TFFormSetting::OnFontSize(int value) {
    if (Settings()->FontSize == value)
        return;
    ChangeLive("FontSize", [value](TSettings& s) { s.FontSize = value; });
    ShowValueLabels();
}

// There is no equality check, so choosing the current font again still marks Font.
void TFFormSetting::OnFont(const QString& name) {
    ChangeLive("Font", [&name](TSettings& s) { s.Font = name; });
}

void TFFormSetting::OnRefresh(int value) {
    ChangeLive("RefreshInterval", [value](TSettings& s) { s.RefreshInterval = value; });
    QTimer& timer = FMain.RefleshTimer();
    // The interval is in seconds, so 5 becomes 5000 ms. The timer restarts only when the interval
    // differs, so a repeated value does not reset its countdown.
    if (timer.interval() != value * 1000) {
        timer.stop();
        timer.setInterval(value * 1000);
        timer.start();
    }
    ShowValueLabels();
}

void TFFormSetting::OnSwatch(QPushButton* swatch, Argb TSettings::*member, const char* key) {
    const QColor initial = ToQColor(Settings().get()->*member);
    const QColor chosen = ColorAsker() ? ColorAsker()(initial) : QColorDialog::getColor(initial, this);
    // An invalid colour means the chooser was cancelled, and nothing changes.
    if (!chosen.isValid())
        return;
    const Argb color = Opaque(chosen);
    ChangeLive(key, [member, color](TSettings& s) { s.*member = color; });
    PaintSwatch(swatch, color);
}

void TFFormSetting::OnMarkType(int type) {
    if (Settings()->SelTagType == type)
        return;
    ChangeLive("SelTagType", [type](TSettings& s) { s.SelTagType = type; });
    ShowMarkControls();
}

void TFFormSetting::OnUsePool(bool checked) {
    ChangeLive("UsePool", [checked](TSettings& s) { s.UsePool = checked; });
    // Switched off, the rebuild only empties the list (no request), so the tags go too.
    if (!checked || PoolListEmpty()) {
        // The QPointer lets the completion callback skip the repaint if the main window is gone
        // when the rebuild finishes.
        QPointer<TFMain> main(&FMain);
        StartPoolRebuild(&FMain, checked, [main] {
            WatchList().UpdatePoolTag();
            if (main)
                main->RepaintForm(ptRePaint);
        });
    }
    // When the setting is switched on while a pool already exists, no rebuild starts and only the
    // tag columns are shown.
    ShowPoolTagColumns(checked);
}

void TFFormSetting::OnChartPara() {
    // The flag makes SaveChartPara write Para.ini at close. An open chart window takes the new
    // values at once and is redrawn.
    FChartParaChanged = true;
    ProgramIniPara().MarkChanged();
    if (TFDayShape* chart = ChartWindow()) {
        chart->ShapeK().IniParaToKLinePara(ProgramIniPara());
        chart->ShapeT().IniParaToTLinePara(ProgramIniPara());
        chart->RepaintForm(ptReSize);
    }
}

void TFFormSetting::OnFixBK(int index, bool checked) {
    static constexpr const char* keys[] = {"ShowFixBK815", "ShowFixBK816", "ShowFixBK817"};
    // index, from 0 to 2, selects both the key and the flag, in the order of the check boxes.
    ChangeLive(keys[index], [index, checked](TSettings& s) {
        bool* flags[] = {&s.ShowFixBK815, &s.ShowFixBK816, &s.ShowFixBK817};
        *flags[index] = checked;
    });
    // Without a grid model the setting is still recorded, and only the on-screen board change is
    // skipped.
    TStockGridModel* model = FMain.GridModel();
    if (!model)
        return;
    const QString name = QString::fromUtf8(FixBKDefs()[size_t(index)].Name);
    if (checked)
        model->ShowFixBK(name);
    else if (TBK* bk = model->GetBk(name))
        model->DelBK(bk, false);
    FMain.RepaintForm(ptReSize);
}

void TFFormSetting::ApplyPreset(int preset) {
    const TColorPreset chosen = preset == 0 ? TColorPreset::Standard : TColorPreset::Transparent;
    SettingsStore().ChangeInMemory([chosen](TSettings& t) { ApplyColorPreset(chosen, t); });
    // Held as a shared_ptr so the settings read below stay alive for the rest of this method.
    const std::shared_ptr<const TSettings> snapshot = Settings();
    const TSettings& s = *snapshot;
    // Every field the preset sets is marked, even if its value did not change, so the close write
    // takes them all from the live settings.
    for (const char* key :
         {"BackColor", "ForeColor", "TitleFontColor", "rise", "fall", "flat", "SelTagType", "SelTagColor",
          "PlusAlpha", "BackAlpha", "ForeAlpha", "RefreshInterval", "FontSize", "Font"})
        FTouched.insert(QString::fromLatin1(key));
    ShowSliders();
    ShowSwatches();
    // setChecked emits no idClicked, so OnMarkType is not called; ShowMarkControls then updates
    // the swatch and fill slider.
    if (QAbstractButton* b = FMarkType->button(s.SelTagType))
        b->setChecked(true);
    ShowMarkControls();
    {
        // The combo box is blocked while it changes. A preset font that is not listed is inserted
        // at the top first.
        const QSignalBlocker block(FFont);
        if (FFont->findText(s.Font) < 0)
            FFont->insertItem(0, s.Font);
        FFont->setCurrentText(s.Font);
    }
    // Called directly because ShowSliders blocked the slider's signal. It marks RefreshInterval
    // and restarts the main timer if the preset interval differs.
    OnRefresh(s.RefreshInterval);
}

// ---- display schemes

void TFFormSetting::LoadScheme(int n) {
    FShowField->clear();
    const TStockFieldList catalogue;
    // A scheme edited in this dialog wins over the stored text. Codes are split on ';', trimmed,
    // and skipped if unknown, so "StockCode; Foo;" gives one item when Foo is not in the
    // catalogue.
    const QString text = FEditedSchemes.contains(n) ? FEditedSchemes.value(n) : ReadShowFieldScheme(n);
    for (const QString& code : text.split(u';', Qt::SkipEmptyParts)) {
        const TStockField* field = catalogue.FindField(code.trimmed());
        if (!field)
            continue;
        auto* item = new QListWidgetItem(field->Name, FShowField);
        item->setData(kCodeRole, field->FieldCode);
    }
}

QString TFFormSetting::SchemeText() const {
    QString text;
    for (int i = 0; i < FShowField->count(); ++i)
        text += FShowField->item(i)->data(kCodeRole).toString() + u';';
    return text;
}

// Shown at once; the texts go into the one write at close.
void TFFormSetting::StoreScheme() {
    const QString text = SchemeText();
    // The text is filed under the current ShowFieldType, which the scheme radio handler keeps in
    // step with the list shown.
    FEditedSchemes.insert(Settings()->ShowFieldType, text);
    ApplySchemeToGrid(text);
}

void TFFormSetting::ApplySchemeToGrid(const QString& text) {
    if (TStockGridModel* model = FMain.GridModel())
        model->SetShowFieldS(text);
    FMain.RepaintForm(ptReSize);
}

void TFFormSetting::AddField() {
    const QListWidgetItem* chosen = FAllFields->currentItem();
    if (!chosen)
        return;
    const QString code = chosen->data(kCodeRole).toString();
    // A field already shown is not added twice.
    for (int i = 0; i < FShowField->count(); ++i)
        if (FShowField->item(i)->data(kCodeRole).toString() == code)
            return;
    auto* item = new QListWidgetItem(chosen->text(), FShowField);
    item->setData(kCodeRole, code);
    StoreScheme();
}

void TFFormSetting::RemoveField() {
    const int row = FShowField->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over, so it is deleted here.
    delete FShowField->takeItem(row);
    StoreScheme();
}

void TFFormSetting::MoveField(int step) {
    const int row = FShowField->currentRow();
    const int target = row + step;
    // Does nothing without a selection or when the move would leave the list; moving up from row 0
    // gives target -1 and returns.
    if (row < 0 || target < 0 || target >= FShowField->count())
        return;
    QListWidgetItem* item = FShowField->takeItem(row);
    FShowField->insertItem(target, item);
    FShowField->setCurrentRow(target);
    StoreScheme();
}

void TFFormSetting::RestoreDefaultFields() {
    FShowField->clear();
    const TStockFieldList catalogue;
    // Codes not found in the catalogue are skipped, so the default may hold fewer than four
    // fields.
    for (const char* code : {"StockCode", "StockName", "CurrentPrice", "UpDown"}) {
        const TStockField* field = catalogue.FindField(QString::fromLatin1(code));
        if (!field)
            continue;
        auto* item = new QListWidgetItem(field->Name, FShowField);
        item->setData(kCodeRole, field->FieldCode);
    }
    StoreScheme();
}

// ---- closing

void TFFormSetting::hideEvent(QHideEvent* event) {
    // A minimised dialog is hidden by the window system (a spontaneous hide)
    // and still open: only a hide of its own is its close.
    if (!FClosed && !event->spontaneous())
        SaveOnClose();
    TFBasDialog::hideEvent(event);
}

void TFFormSetting::SaveOnClose() {
    // Set first so that the destructor and later hides do not save again.
    FClosed = true;
    // What the user changed, over the values as they were when the dialog opened.
    TSettings live = *Settings();
    TSettings result = FOpening;
    // take copies one member from the live settings only if its key was marked. Untouched fields
    // keep their opening value and so fall outside the difference written below.
    auto take = [&](const char* key, auto member) {
        if (FTouched.contains(QString::fromLatin1(key)))
            result.*member = live.*member;
    };
    take("ForeAlpha", &TSettings::ForeAlpha);
    take("RefreshInterval", &TSettings::RefreshInterval);
    take("BackAlpha", &TSettings::BackAlpha);
    take("PlusAlpha", &TSettings::PlusAlpha);
    take("FontSize", &TSettings::FontSize);
    take("BackColor", &TSettings::BackColor);
    take("ForeColor", &TSettings::ForeColor);
    take("TitleFontColor", &TSettings::TitleFontColor);
    take("rise", &TSettings::rise);
    take("fall", &TSettings::fall);
    take("flat", &TSettings::flat);
    // These values were never changed live, so they are read from their controls.
    if (FTouched.contains(QStringLiteral("SaveFlow")))
        result.SaveFlow = FSaveFlow->isChecked();
    if (FTouched.contains(QStringLiteral("DesktopNotices")))
        result.DesktopNotices = FDesktopNotices->isChecked();
    // A negative index means no known type was chosen, so the opening type stays.
    if (FTouched.contains(QStringLiteral("ProxyType")) && FProxyType->currentIndex() >= 0)
        result.ProxyType = FProxyType->currentIndex();
    if (FTouched.contains(QStringLiteral("ProxyServer")))
        result.ProxyServer = FProxyServer->text().trimmed();
    if (FTouched.contains(QStringLiteral("ProxyPort")))
        result.ProxyPort = FProxyPort->text().trimmed();
    if (FTouched.contains(QStringLiteral("ProxyAuth")))
        result.ProxyAuth = FProxyAuth->isChecked();
    if (FTouched.contains(QStringLiteral("ProxyUsername")))
        result.ProxyUsername = FProxyUser->text();
    take("Twinkle", &TSettings::Twinkle);
    take("SelTagType", &TSettings::SelTagType);
    take("SelTagColor", &TSettings::SelTagColor);
    take("Font", &TSettings::Font);
    take("UsePool", &TSettings::UsePool);
    take("ShowFixBK815", &TSettings::ShowFixBK815);
    take("ShowFixBK816", &TSettings::ShowFixBK816);
    take("ShowFixBK817", &TSettings::ShowFixBK817);
    if (FTouched.contains(QStringLiteral("ShowFixStockCount"))) {
        bool number = false;
        const int count = FFixCount->text().trimmed().toInt(&number);
        // Text that is not a number stores 20, for example "" or "abc", while " 15 " stores 15.
        result.ShowFixStockCount = number ? count : 20;
    }
    // The password never goes into the file through here.
    result.ProxyPassword = FOpening.ProxyPassword;

    QList<TSettingsStore::TKeyValue> texts;
    // Only texts that differ from what was loaded are written.
    if (FAPHRecords->text() != FLoadedAPHRecords)
        texts.append({QStringLiteral("APHRecords"), FAPHRecords->text()});
    if (FSoftName->text() != FLoadedSoftName)
        texts.append({QStringLiteral("SoftName"), FSoftName->text()});
    // An edited scheme equal to the stored text is left out.
    for (auto it = FEditedSchemes.cbegin(); it != FEditedSchemes.cend(); ++it)
        if (it.value() != ReadShowFieldScheme(it.key()))
            texts.append({ShowFieldSchemeKey(it.key()), it.value()});
    // One replacement of the file: it is either all written or untouched.
    if (!SettingsStore().WriteDifference(FOpening, result, kLastInfo, texts))
        FCloseMessage = QStringLiteral("设置未能写入 config.ini，本次修改没有保存。");

    const QString password = FProxyPassword->text();
    SettingsStore().Reload();
    // The password is saved only when the user typed in its box and the result differs from the
    // opening one; any message from the save joins the close message.
    if (FPasswordEdited && password != FOpening.ProxyPassword) {
        const TPasswordSaveResult saved = SaveProxyPassword(password);
        if (!saved.Message.isEmpty())
            FCloseMessage += saved.Message;
    }
    ApplyStoredProxyPassword();
    SaveChartPara();
    // Each hot-key failure adds its own line to the message.
    for (const QString& failure : FHotKeys->Apply())
        FCloseMessage += failure + u'\n';
    // All failures from this close appear in one message box.
    if (!FCloseMessage.isEmpty())
        InfoMsgBox(FCloseMessage);
}

void TFFormSetting::SaveChartPara() {
    // Para.ini is written only when a chart page changed something in this dialog.
    if (FChartParaChanged && !ProgramIniPara().Save(IniParaFile()))
        FCloseMessage += QStringLiteral("图表设置未能写入 Para.ini。");
}

void RegisterSettingsDialog(TFMain& main) {
    // Each ShowSetForm command builds a fresh dialog on the stack and runs it modally. main is
    // captured by reference, so it must outlive the registration.
    Openers().SetCommand(QStringLiteral("ShowSetForm"), [&main] {
        TFFormSetting dialog(main);
        dialog.exec();
    });
}
