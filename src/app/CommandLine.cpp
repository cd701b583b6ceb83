#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
const char* const kUsage = "Usage: tickerly [--help] [--version]\n"
                           "\n"
                           "Vantelo, a desktop stock-quote ticker.\n";
}

int RunTickerly(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tickerly"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellucid"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKERLY_VERSION));
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--version")) {
        out << "tickerly " << TICKERLY_VERSION << "\n";
        return 0;
    }
    out << kUsage;
    return args.isEmpty() || args.value(0) == QLatin1String("--help") ? 0 : 2;
}
