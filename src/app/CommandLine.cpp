/*
 * Dispatches the program's command line. With no arguments, or only --data-dir and a folder, it
 * starts the windowed ticker; "chart" goes to its own entry; every other command runs under a
 * QCoreApplication. Each data command uses the same pair of calls: it parses the words after the
 * command name into its options struct, then runs with the stdout and stderr streams. A parse
 * failure prints the reason and the usage text and exits with status 2. The value returned is the
 * process exit status.
 */
#include "app/CommandLine.h"

#include "app/BoardsCommand.h"
#include "app/ListingsCommand.h"
#include "app/ChartCommand.h"
#include "app/DetailCommand.h"
#include "app/GuiApp.h"
#include "app/KLineCommand.h"
#include "app/MinutesCommand.h"
#include "app/MovementsCommand.h"
#include "app/OverviewCommand.h"
#include "app/PortfolioCommand.h"
#include "app/QuotesCommand.h"
#include "app/RankingCommand.h"
#include "app/ScreenCommand.h"
#include "app/SurveyCommand.h"
#include "marketsim/SimCommand.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
// The usage text lists every command's words. It is printed on stdout for --help and on stderr
// after every argument error.
const char* const kUsage = "Usage: tickerly [--data-dir DIR]\n"
                           "       tickerly [--help] [--version]\n"
                           "       tickerly quotes [--data-dir DIR] [--json] [ID ...]\n"
                           "       tickerly detail ID [--data-dir DIR] [--json]\n"
                           "       tickerly minutes ID [--days 1|5] [--data-dir DIR] [--json]\n"
                           "       tickerly kline ID [--kind D|W|M] [--fq nofq|qfq|hfq] [--data-dir DIR] [--json]\n"
                           "       tickerly chart ID [--kind T|5|D|W|M] [--fq nofq|qfq|hfq] [--index Vol|Macd|Kdj|Rsi]\n"
                           "                     [--size WxH] [--data-dir DIR] --png FILE\n"
                           "       tickerly boards [--data-dir DIR] [--json] [--kind HY|GN|DY] [--members CODE]\n"
                           "       tickerly ranking [--sort FIELD] [--asc] [--page N] [--size N]\n"
                           "                        [--data-dir DIR] [--json]\n"
                           "       tickerly movements [--all-day] [--data-dir DIR] [--json]\n"
                           "       tickerly overview [--data-dir DIR] [--json]\n"
                           "       tickerly portfolio [--data-dir DIR] [--json]\n"
                           "       tickerly screen 'CONDITION' [--page N] [--size N] [--data-dir DIR] [--json]\n"
                           "       tickerly screen --pool 1|2|3 [--data-dir DIR] [--json]\n"
                           "       tickerly survey ID [--related] [--data-dir DIR] [--json]\n"
                           "       tickerly listings [--period N] [--data-dir DIR] [--json]\n"
                           "       tickerly listings --outside [--json]\n"
                           "       tickerly sim [--port N] [--faults LIST]\n"
                           "\n"
                           "Vantelo, a desktop stock-quote ticker.\n"
                           "\n"
                           "  quotes   fetch one round of quotes without windows and print them;\n"
                           "           with no ID, the watch list of the data folder is fetched\n"
                           "  detail   one security (sh/sz) as the quote detail window shows it: the quote,\n"
                           "           the detail figures, the five-level order book and the six recent trades\n"
                           "  minutes  the intraday minutes of one security (sh/sz), after the quote merge\n"
                           "  kline    every bar of one security, newest first, with its indicators\n"
                           "  chart    draw one chart as the chart window does, without a display, into a PNG\n"
                           "  boards   the sector ranking of one kind (industry HY, concept GN, region DY),\n"
                           "           or with --members the members of one sector\n"
                           "  ranking  one page of the A-share ranking, sorted by a service field (f3)\n"
                           "  movements  the latest unusual movements of the chosen types, or with --all-day\n"
                           "           every movement of the day with the bullish and bearish counts\n"
                           "  overview the overall market view of one cycle: market mood, six indexes,\n"
                           "           northbound flows and the first 10 rows of its three tables\n"
                           "  portfolio  every security of the watch list held at a cost (quantity > 0):\n"
                           "           price, market value, the day's profit, the profit since bought\n"
                           "           (fees counted as in the ticker), and the totals\n"
                           "  screen   the matches of a screening condition, e.g. '[cz_gz01(4|0.3,5|1)][gf2]',\n"
                           "           or every member of a saved stock pool\n"
                           "  survey   the company survey of one sh/sz security (summary, labels, sectors,\n"
                           "           key indicators, events, quarterly revenue and profit), or with\n"
                           "           --related its sectors and related securities\n"
                           "  listings the new listings back to the cutoff of one period choice (N 0-7,\n"
                           "           by default 最近一个月), or with --outside the outside-index catalogue\n"
                           "  sim      serve the simulated market on 127.0.0.1; --faults error,stall,... makes\n"
                           "           it misbehave from the start (error garbage truncate stall trickle\n"
                           "           reset oversized badfields, one per request in turn)\n";

// Every argument error ends here: the reason, a blank line and the full usage go to stderr, with
// exit status 2. This keeps argument errors apart from status 1, which the detail command returns
// for an unusable folder or a missing quote.
int BadArguments(QTextStream& err, const QString& why) {
    err << "tickerly: " << why << "\n\n" << kUsage;
    return 2;
}
} // namespace

// argv is still raw until an application object is made, so the early branches compare C strings
// with qstrcmp rather than QString.
int RunTickerly(int argc, char* argv[]) {
    // The ticker needs a QApplication, which must be the first application object.
    if (argc == 1)
        return RunGui(argc, argv, QString());
    // This needs exactly three words. With anything after the folder, e.g. "--data-dir DIR
    // quotes", the line falls through to the command branches, where "--data-dir" is reported as
    // an unknown command.
    if (argc == 3 && qstrcmp(argv[1], "--data-dir") == 0)
        return RunGui(argc, argv, QString::fromLocal8Bit(argv[2]));
    // Drawing needs a QGuiApplication, made by the command itself on the offscreen platform.
    if (argc >= 2 && qstrcmp(argv[1], "chart") == 0)
        return RunChartCommand(argc, argv);
    // Only the windowless data commands and the simulator get past this point. They share this one
    // core application object, which lives until the command returns.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tickerly"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellucid"));
    // The same version macro is printed by --version below.
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKERLY_VERSION));
    // Results go to stdout and failures to stderr, so JSON output can be piped or parsed without
    // error lines mixed in.
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program path, so args[0] is the command. For example, "tickerly kline
    // sh600000 --kind W" hands the kline parser ["sh600000", "--kind", "W"].
    const QStringList args = app.arguments().mid(1);
    // value(0) yields an empty string rather than failing when args is empty.
    const QString command = args.value(0);
    // --version and --help are only recognised as the first word. After a command they go to that
    // command's parser, which rejects them as unknown options unless it knows them.
    if (command == QLatin1String("--version")) {
        out << "tickerly " << TICKERLY_VERSION << "\n";
        return 0;
    }
    // Help goes to stdout with status 0, unlike the usage printed for a bad argument.
    if (args.isEmpty() || command == QLatin1String("--help")) {
        out << kUsage;
        return 0;
    }
    // Each branch below fills the command's options from the words after the command name. The
    // command runs only when parsing succeeded, and its own return value becomes the exit status.
    if (command == QLatin1String("quotes")) {
        TQuotesOptions options;
        QString error;
        if (!ParseQuotesArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunQuotesCommand(options, out, err);
    }
    if (command == QLatin1String("detail")) {
        TDetailOptions options;
        QString error;
        if (!ParseDetailArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunDetailCommand(options, out, err);
    }
    if (command == QLatin1String("minutes")) {
        TMinutesOptions options;
        QString error;
        if (!ParseMinutesArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunMinutesCommand(options, out, err);
    }
    if (command == QLatin1String("kline")) {
        TKLineOptions options;
        QString error;
        if (!ParseKLineArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunKLineCommand(options, out, err);
    }
    if (command == QLatin1String("overview")) {
        TOverviewOptions options;
        QString error;
        if (!ParseOverviewArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunOverviewCommand(options, out, err);
    }
    if (command == QLatin1String("portfolio")) {
        TPortfolioOptions options;
        QString error;
        if (!ParsePortfolioArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunPortfolioCommand(options, out, err);
    }
    if (command == QLatin1String("boards")) {
        TBoardsOptions options;
        QString error;
        if (!ParseBoardsArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunBoardsCommand(options, out, err);
    }
    if (command == QLatin1String("ranking")) {
        TRankingOptions options;
        QString error;
        if (!ParseRankingArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunRankingCommand(options, out, err);
    }
    if (command == QLatin1String("movements")) {
        TMovementsOptions options;
        QString error;
        if (!ParseMovementsArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunMovementsCommand(options, out, err);
    }
    if (command == QLatin1String("screen")) {
        TScreenOptions options;
        QString error;
        if (!ParseScreenArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunScreenCommand(options, out, err);
    }
    if (command == QLatin1String("survey")) {
        TSurveyOptions options;
        QString error;
        if (!ParseSurveyArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunSurveyCommand(options, out, err);
    }
    if (command == QLatin1String("listings")) {
        TListingsOptions options;
        QString error;
        if (!ParseListingsArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunListingsCommand(options, out, err);
    }
    // The simulator's runner takes only its options, not the output streams the data commands
    // write to.
    if (command == QLatin1String("sim")) {
        SimOptions options;
        QString error;
        if (!ParseSimArgs(args.mid(1), options, error))
            return BadArguments(err, error);
        return RunMarketSim(options);
    }
    // Any first word not matched above, including a misspelt option such as "--verison", is
    // reported with the usage and status 2.
    return BadArguments(err, QStringLiteral("unknown command ") + command);
}
