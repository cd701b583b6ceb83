#pragma once
// The inner pages "K线图" and "分时线" of the settings dialog: the chart
// colours and the panels each chart shows, edited on the program's chart
// settings (ProgramIniPara). A change is made in memory and announced by
// changed(); the dialog hands it to the open chart window at once and
// writes Para.ini when it closes.

#include <QColor>
#include <QWidget>
#include <functional>

class TIniPara;

class TChartSettingsPage : public QWidget {
    Q_OBJECT
public:
    enum class TChart { KLine, Intraday };
    using TColorAsker = std::function<QColor(const QColor& initial)>;

    TChartSettingsPage(TChart chart, TIniPara& para, TColorAsker askColor, QWidget* parent = nullptr);

    // Windows colour integers ($00BBGGRR) as colours and back.
    static QColor ToColor(int windowsColor);
    static int ToWindowsColor(const QColor& color);

Q_SIGNALS:
    void changed();

private:
    void AddSwatch(class QGridLayout* grid, int row, const char* member, const QString& caption);
    void AddCheck(class QGridLayout* grid, int index, const char* member, const QString& caption);

    TIniPara& FPara;
    TColorAsker FAskColor;
};
