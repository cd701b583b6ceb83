/*
 * Implements `tickerly chart`, which draws a security's intraday or bar chart into a PNG file
 * without a display. Arguments are parsed first; then the data folder is prepared and the chart
 * parameters and saved K-line settings are read. Any kind, adjustment or indicator missing from
 * the command line falls back to those settings. The series is loaded and drawn by the same chart
 * objects the windows use, then cropped to the asked size and written to the file atomically.
 */
#include "app/ChartCommand.h"

#include "app/ChartCommandSetup.h"
#include "app/SimulatedMarket.h"
#include "core/AppGlobals.h"
#include "core/charts/IniPara.h"
#include "core/charts/KLineSettings.h"
#include "core/charts/SeriesLoad.h"
#include "core/settings/AtomicFile.h"
#include "core/settings/Settings.h"
#include "ui/charts/DayKLineObj.h"
#include "ui/charts/RollBar.h"
#include "ui/charts/TimeKLineObj.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace {
bool ParseSize(const QString& text, QSize& size) {
    // Width and height of one to five digits, joined by x or X, as in "800x600".
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return false;
    const int w = match.captured(1).toInt();
    const int h = match.captured(2).toInt();
    // "0x600" and "9000x600" match the pattern but are refused here; each side must lie between 1
    // and 8000.
    if (w < 1 || h < 1 || w > 8000 || h > 8000)
        return false;
    size = QSize(w, h);
    return true;
}

QImage RenderIntraday(const TTimeDataList& list, const QString& kind, const QSize& size) {
    TTimeKLineObj chart;
    chart.SetFontName(Settings()->Font);
    chart.SetFontSize(Settings()->FontSize);
    chart.SetShapType(kind);
    chart.SetBorderRec(QRect(QPoint(0, 0), size));
    chart.AllDataChange(list);
    return chart.PushedImage();
}

QImage RenderBars(const TDayDataList& list, const TKLineSettings& k, const QString& kind,
                  const QString& index, const QSize& size) {
    TDayKLineObj chart(RollBarHandleImage());
    chart.SaveRangeOnDestroy = false;
    chart.SetFontName(Settings()->Font);
    chart.SetFontSize(Settings()->FontSize);
    chart.SetShapType(kind);
    chart.SetRecBorder(QRect(QPoint(0, 0), size));
    // The day range always comes from the saved K-line settings; the command line has no option
    // for it.
    chart.DayRangeChange(k.StartDay, k.EndDay);
    chart.SetIndexType(index);
    chart.AllDataChange(list);
    return chart.PushedImage();
}
} // namespace

bool ParseChartCommandArgs(const QStringList& args, TChartOptions& options, QString& error) {
    bool json = false;
    const QStringList valued{QStringLiteral("--kind"), QStringLiteral("--fq"), QStringLiteral("--index"),
                             QStringLiteral("--size"), QStringLiteral("--png")};
    // Each valued option's value goes to the callback below, which says whether the value is
    // acceptable.
    const bool ok = ParseChartArgs(args, valued, options.id, options.dataDir, json, error,
                                   [&](const QString& name, const QString& value) {
                                       if (name == QLatin1String("--kind")) {
                                           // The kind is kept in upper case and the adjustment in
                                           // lower case, so --kind d is stored as D.
                                           options.kind = value.toUpper();
                                           return IsChartKind(options.kind);
                                       }
                                       if (name == QLatin1String("--fq")) {
                                           options.fq = value.toLower();
                                           return IsChartAdjustment(options.fq);
                                       }
                                       if (name == QLatin1String("--index")) {
                                           options.index = ChartIndexNamed(value);
                                           return !options.index.isEmpty();
                                       }
                                       if (name == QLatin1String("--size"))
                                           return ParseSize(value, options.size);
                                       // Any name not matched above is taken as --png; the path is
                                       // checked only when the file is written.
                                       options.png = value;
                                       return true;
                                   });
    if (!ok)
        return false;
    // The shared parser accepts --json for the other commands, but a chart has no JSON form, so it
    // is refused here.
    if (json) {
        error = QStringLiteral("chart draws a picture; --json is not one of its options");
        return false;
    }
    if (options.png.isEmpty()) {
        error = QStringLiteral("--png FILE is needed");
        return false;
    }
    return true;
}

int RunChartCommand(int argc, char* argv[]) {
    // A picture needs fonts and a painter, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    TChartOptions options;
    QString error;
    // mid(2) drops the program name and the command word before the options.
    if (!ParseChartCommandArgs(app.arguments().mid(2), options, error)) {
        err << "tickerly chart: " << error << "\n";
        // Status 2 marks a usage error; failures after parsing return 1.
        return 2;
    }
    if (!PrepareChartCommand(QStringLiteral("chart"), options.dataDir, err))
        return 1;
    ProgramIniPara().Load(IniParaFile());
    const TKLineSettings k = ReadKLineSettings(DataFile(QStringLiteral("config.ini")));
    const QString kind = options.kind.isEmpty() ? k.ShapType : options.kind;
    const QString fq = options.fq.isEmpty() ? k.FQType : options.fq;
    const QString index = options.index.isEmpty() ? k.Index : options.index;
    TSimulatedMarket simulator;
    QImage image;
    if (IsTimeLineKind(kind)) {
        TTimeDataList list;
        const bool loaded = LoadTimeSeries(list, options.id, kind);
        // ReportFailedRequests runs first, so failed requests are printed even when a list was
        // loaded, and either case ends the command.
        if (ReportFailedRequests(err) > 0 || !loaded) {
            err << "tickerly chart: no minute data for " << options.id << "\n";
            return 1;
        }
        image = RenderIntraday(list, kind, options.size);
    } else {
        TDayDataList list;
        // Here the loader is tested first, so when it fails no request reports are printed, only
        // its error or a general message.
        if (!LoadBarSeries(list, options.id, kind, fq, error) || ReportFailedRequests(err) > 0) {
            err << "tickerly chart: " << (error.isEmpty() ? QStringLiteral("the bar download failed") : error)
                << "\n";
            return 1;
        }
        image = RenderBars(list, k, kind, index, options.size);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The bitmaps are at least 20 x 18; the picture has the asked size.
    image.copy(QRect(QPoint(0, 0), options.size)).save(&buffer, "PNG");
    // An empty PNG counts as a write failure, and the output file is not touched.
    if (png.isEmpty() || !WriteFileAtomically(options.png, png, error)) {
        err << "tickerly chart: cannot write " << options.png << ": " << error << "\n";
        return 1;
    }
    // On success one line names the file, the size, the security and the kind actually drawn,
    // which may come from the settings.
    out << options.png << ": " << options.size.width() << "x" << options.size.height() << " " << options.id
        << " " << kind << "\n";
    return 0;
}
