/*
 * Builds one chart settings page with a column of colour swatches and a two-column grid of check
 * boxes. Each control is bound by name to a property of the shared TIniPara, which it reads and
 * writes through Qt's dynamic property system. The chart kind picks which pair of tables supplies
 * the names and captions. A click writes straight back into the TIniPara and emits changed();
 * nothing here saves to disk. Colours are kept as Windows colour integers and converted by ToColor
 * and ToWindowsColor.
 */
#include "ui/settings/ChartSettingsPage.h"

#include "core/charts/IniPara.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

namespace {
// Member is passed to property() and setProperty() and is captured by the click handlers, so it
// must point to storage that outlives the page, as these string literals do.
struct TItem {
    const char* Member; // the TIniPara property
    const char16_t* Caption;
};

constexpr TItem kKLineColors[] = {{"MA5Color", u"MA5"},
                                  {"MA10Color", u"MA10"},
                                  {"MA20Color", u"MA20"},
                                  {"MA30Color", u"MA30"},
                                  {"MA60Color", u"MA60"}};
// The nine K-line flags fill the two-column grid as five rows, and the last row holds only the
// ninth (index 8 goes to row 4, column 0).
constexpr TItem kKLineChecks[] = {
    {"ShowBasInfo", u"基本信息"}, {"ShowLineType", u"K线类型"}, {"ShowMAInfo", u"均线信息"},
    {"ShowBoll", u"布林线"},      {"ShowDay", u"日期刻度"},     {"ShowLMark", u"左刻度"},
    {"ShowRMark", u"右刻度"},     {"ShowClientV", u"交易量"},   {"ShowRollBar", u"拖放条"}};
constexpr TItem kIntradayColors[] = {{"TLColor", u"分时线"}, {"TLVColor", u"均线"}};
constexpr TItem kIntradayChecks[] = {{"T_ShowBasInfo", u"基本信息"}, {"T_ShowLineType", u"K线类型"},
                                     {"T_ShowCurInfo", u"即时信息"}, {"T_ShowTime", u"时间刻度"},
                                     {"T_ShowLMark", u"左刻度"},     {"T_ShowRMark", u"右刻度"},
                                     {"T_ShowClientV", u"成交量"}};

void PaintSwatch(QPushButton* swatch, const QColor& color) {
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}
} // namespace

// The low byte is red, the next is green and the third is blue; the top byte is ignored. Example:
// 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
QColor TChartSettingsPage::ToColor(int windowsColor) {
    return QColor(windowsColor & 0xff, (windowsColor >> 8) & 0xff, (windowsColor >> 16) & 0xff);
}

// This is the inverse of ToColor and drops alpha. Red 0x11, green 0x22 and blue 0x33 pack into
// 0x332211.
int TChartSettingsPage::ToWindowsColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// FPara is a reference, so the TIniPara passed in must outlive the page. An empty askColor makes
// the swatch clicks do nothing.
TChartSettingsPage::TChartSettingsPage(TChart chart, TIniPara& para, TColorAsker askColor, QWidget* parent)
    : QWidget(parent), FPara(para), FAskColor(std::move(askColor)) {
    const bool kline = chart == TChart::KLine;
    auto* colors = new QGroupBox(QString::fromUtf16(kline ? u"均线色" : u"线色"));
    auto* colorGrid = new QGridLayout(colors);
    int row = 0;
    // Both arrays are viewed as std::span<const TItem> so the two branches of the conditional have
    // one type.
    for (const TItem& item :
         kline ? std::span<const TItem>(kKLineColors) : std::span<const TItem>(kIntradayColors))
        AddSwatch(colorGrid, row++, item.Member, QString::fromUtf16(item.Caption));
    auto* panels = new QGroupBox(QStringLiteral("显示信息板块"));
    auto* panelGrid = new QGridLayout(panels);
    int index = 0;
    for (const TItem& item :
         kline ? std::span<const TItem>(kKLineChecks) : std::span<const TItem>(kIntradayChecks))
        AddCheck(panelGrid, index++, item.Member, QString::fromUtf16(item.Caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(colors);
    layout->addWidget(panels);
    layout->addStretch();
}

void TChartSettingsPage::AddSwatch(QGridLayout* grid, int row, const char* member, const QString& caption) {
    auto* swatch = new QPushButton;
    swatch->setObjectName(QStringLiteral("sp") + QString::fromLatin1(member));
    swatch->setFixedSize(40, 18);
    // The swatch shows the value stored at build time. Only its own click handler repaints it, so
    // a change to the property made elsewhere is not shown.
    PaintSwatch(swatch, ToColor(FPara.property(member).toInt()));
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(swatch, row, 1);
    connect(swatch, &QPushButton::clicked, this, [this, swatch, member] {
        const QColor initial = ToColor(FPara.property(member).toInt());
        // An empty asker acts like a cancelled dialog: a default QColor is invalid, so the handler
        // returns without changing anything.
        const QColor chosen = FAskColor ? FAskColor(initial) : QColor();
        if (!chosen.isValid())
            return;
        // The property is written before the repaint and the signal, so a listener of changed()
        // already reads the new value.
        FPara.setProperty(member, ToWindowsColor(chosen));
        PaintSwatch(swatch, chosen);
        Q_EMIT changed();
    });
}

void TChartSettingsPage::AddCheck(QGridLayout* grid, int index, const char* member, const QString& caption) {
    auto* check = new QCheckBox(caption);
    check->setObjectName(QStringLiteral("ck") + QString::fromLatin1(member));
    check->setChecked(FPara.property(member).toBool());
    // The boxes go two to a row: index 5 lands at row 2, column 1.
    grid->addWidget(check, index / 2, index % 2);
    // Only the user's clicks count, not the loading above.
    connect(check, &QCheckBox::clicked, this, [this, member](bool on) {
        FPara.setProperty(member, on);
        Q_EMIT changed();
    });
}
