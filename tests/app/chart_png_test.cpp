// `tickerly chart --png` against the built-in simulated market: the picture
// exists, has the asked size and is not blank, for both chart families.
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {
// Runs the built program's chart command with --png across several kind, size, index and fq
// options, then checks the image it writes. RunTickerly starts the program, waits up to a minute,
// and returns the exit code and standard error, with -1 for a stall or an abnormal exit.
// DistinctColours counts colours on a sampled grid to tell a drawing from a blank fill. Every test
// writes into a fresh temporary data directory. A second test compares pictures drawn with and
// without the Para.ini switch, and a third checks that refused runs leave no file.
struct ChartRun {
    int exitCode = -1;
    QByteArray err;
};

// A run that lasts longer than 60 s is killed and reported with exitCode -1, so a hang fails the
// assertion instead of blocking the suite. A crash also gives -1, because exitCode() only means
// something after a normal exit.
ChartRun RunTickerly(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TICKERLY_BINARY), args);
    ChartRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError();
    return run;
}

// Samples every second pixel in both directions, which is a quarter of the image: for 702x379 that
// is 351x190 = 66,690 samples. A blank image yields one colour, so the cases ask for more than 8.
int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST(ChartPng, EachKindDrawsAPictureOfTheAskedSize) {
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        QSize size;
    };
    // Cases without --size expect 702x379, the size the command gives when none is asked. The
    // index names are passed in mixed case (macd, Kdj, rsi) and must all be accepted.
    const Case cases[] = {
        {{"--kind", "T"}, QSize(702, 379)},
        {{"--kind", "5", "--size", "900x400"}, QSize(900, 400)},
        {{"--kind", "D", "--index", "macd", "--size", "640x360"}, QSize(640, 360)},
        {{"--kind", "W", "--fq", "hfq", "--index", "Kdj"}, QSize(702, 379)},
        {{"--kind", "D", "--index", "rsi"}, QSize(702, 379)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString png = dir.filePath(QStringLiteral("chart.png"));
        // Every case uses the same path, so the previous picture is removed first; otherwise a run
        // that wrote nothing would still find an image to load.
        QFile::remove(png);
        QStringList args{QStringLiteral("chart"),      QStringLiteral("sh600000"),
                         QStringLiteral("--data-dir"), dir.path(),
                         QStringLiteral("--png"),      png};
        args << c.args;
        const ChartRun run = RunTickerly(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_GT(DistinctColours(image), 8) << "not a blank picture";
    }
}

// The band's switch is read from Para.ini: with it on, the picture holds
// colours the same chart without it does not.
TEST(ChartPng, TheBandSwitchOfParaIniAddsItsLines) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    // The lambda uses EXPECT rather than ASSERT because ASSERT cannot return from a lambda that
    // returns a QImage. A failed run then yields a null image, which the ASSERT_FALSE checks below
    // catch.
    const auto draw = [&] {
        const ChartRun run =
            RunTickerly({QStringLiteral("chart"), QStringLiteral("sh600000"), QStringLiteral("--kind"),
                         QStringLiteral("D"), QStringLiteral("--index"), QStringLiteral("Rsi"),
                         QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--png"), png});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(png);
    };
    const QImage without = draw();
    QFile para(dir.filePath(QStringLiteral("Para.ini")));
    ASSERT_TRUE(para.open(QIODevice::WriteOnly));
    // Written between the two draws, so the switch is the only thing that differs between the two
    // runs.
    para.write(R"({"ShowBoll":true})");
    para.close();
    const QImage with = draw();
    ASSERT_FALSE(without.isNull());
    ASSERT_FALSE(with.isNull());
    const auto coloursOf = [](const QImage& image) {
        std::set<QRgb> colours;
        // Unlike DistinctColours, this reads every pixel, because thin band lines could fall
        // between the sampled ones.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    // At least the band's three colours over the chart's background.
    const std::set<QRgb> before = coloursOf(without);
    int added = 0;
    // Counts only the colours present with the band and absent without it; colours found only in
    // the first picture do not lower the count.
    for (QRgb colour : coloursOf(with))
        added += before.count(colour) == 0 ? 1 : 0;
    EXPECT_GE(added, 3);
}

TEST(ChartPng, BadArgumentsAndOtherMarketsWriteNothing) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("x.png"));
    // Each case must be refused with exit 2: a code outside the accepted markets, kind Y, a zero
    // width, index Boll, and a run without --png.
    const QStringList cases[] = {
        {"chart", "hk00700", "--png", png},
        {"chart", "sh600000", "--kind", "Y", "--png", png},
        {"chart", "sh600000", "--size", "0x10", "--png", png},
        {"chart", "sh600000", "--index", "Boll", "--png", png},
        {"chart", "sh600000"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ChartRun run = RunTickerly(args + QStringList{QStringLiteral("--data-dir"), dir.path()});
        // x.png is never removed, so one case that wrote it would also fail the file check of
        // every later case.
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("tickerly chart: ")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
}
} // namespace
