// The layers hold: src/core needs QtCore only and never reaches a window,
// the platform or the start-up; src/ui reaches the network only through
// core's workers, never through the web fetch itself, and never the start-up;
// src/ui keeps its settings through the settings store and the quote records'
// owner, never through the INI file class. Within core, util needs no other
// folder and the settings never need the network. config.ini is written by
// the settings store alone, and only the store swaps the settings snapshot.
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QString SourceRoot() {
    return QDir(FixturePath(QString())).absoluteFilePath(QStringLiteral("../../src"));
}

bool IsQtCoreHeader(const QString& name) {
    static const QString dir = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtCore/");
    return name == QLatin1String("QtCore") || name.startsWith(QLatin1String("QtCore/")) ||
           QFileInfo::exists(dir + name);
}

// Within core the folders form a stack, so no two of them need each other:
// util at the bottom needs no other folder, and the settings sit below the
// network, which reads them.
QString SubsystemViolation(const QString& folder, const QString& include) {
    if (folder == QLatin1String("core/util") && include.startsWith(QLatin1String("core/")) &&
        !include.startsWith(QLatin1String("core/util/")))
        return QStringLiteral("another core folder (util is the bottom of core)");
    if (folder == QLatin1String("core/settings") && include.startsWith(QLatin1String("core/net/")))
        return QStringLiteral("the network (the settings sit below it)");
    return {};
}

// Why `include` (the text between the quotes or brackets) breaks the layer
// of a file in `folder` (src/<layer>[/<subsystem>]); empty when it does not.
QString Violation(const QString& folder, const QString& include, bool angled) {
    const QString layer = folder.section(QLatin1Char('/'), 0, 0);
    if (!angled)
        if (const QString why = SubsystemViolation(folder, include); !why.isEmpty())
            return why;
    const bool platformHeader = include.startsWith(QLatin1String("xcb/")) ||
                                include.startsWith(QLatin1String("X11/")) ||
                                include.compare(QLatin1String("windows.h"), Qt::CaseInsensitive) == 0;
    if (layer == QLatin1String("core")) {
        if (angled && include.startsWith(QLatin1Char('Q')) && !IsQtCoreHeader(include))
            return QStringLiteral("a Qt header outside QtCore");
        if (platformHeader || include.startsWith(QLatin1String("platform/")))
            return QStringLiteral("a platform header");
        for (const char* above : {"ui/", "app/"})
            if (!angled && include.startsWith(QLatin1String(above)))
                return QStringLiteral("a header of a layer above");
    }
    if (layer == QLatin1String("ui")) {
        if (!angled && include == QLatin1String("core/net/WebFetch.h"))
            return QStringLiteral("the web fetch (windows fetch through core's workers)");
        if (!angled && include.startsWith(QLatin1String("app/")))
            return QStringLiteral("the start-up");
        if (!angled && include == QLatin1String("core/settings/IniFile.h"))
            return QStringLiteral("the INI file class (windows go through the settings store)");
    }
    return {};
}

QStringList ViolationsIn(const QString& layer) {
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QStringList found;
    const QString root = SourceRoot() + QLatin1Char('/') + layer;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const auto m = includeLine.match(in.readLine());
            if (!m.hasMatch())
                continue;
            const QString relative = QDir(SourceRoot()).relativeFilePath(path);
            const QString folder = relative.section(QLatin1Char('/'), 0, 1);
            const QString why = Violation(folder, m.captured(2), m.captured(1) == QLatin1String("<"));
            if (!why.isEmpty())
                found << QStringLiteral("%1:%2 includes %3: %4")
                             .arg(relative)
                             .arg(line)
                             .arg(m.captured(2), why);
        }
    }
    return found;
}

// A file that writes config.ini past the settings store: a write of the INI
// file class whose file is config.ini, named there, through a variable or
// through a function that returns it; or a swap of the settings snapshot.
// Empty when the text does none of that.
QString StoreBypass(const QString& text) {
    static const QRegularExpression configExpr(QStringLiteral(R"((ConfigIniFile\s*\(\s*\)|"config\.ini"))"));
    static const QRegularExpression alias(QStringLiteral(
        R"(\b(\w+)\s*(?:\(\s*\)\s*\{\s*return|=)\s*[^;{}]*(ConfigIniFile\s*\(\s*\)|"config\.ini"))"));
    static const QRegularExpression write(
        QStringLiteral(R"(\b(Ini(?:Write\w*|DeleteKey|EraseSection))\s*\(\s*([^,()]*(?:\(\s*\))?[^,]*),)"));
    static const QRegularExpression swap(QStringLiteral(R"(\bSetSettings\s*\()"));
    QStringList aliases;
    for (auto it = alias.globalMatch(text); it.hasNext();)
        aliases << it.next().captured(1);
    for (auto it = write.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString file = m.captured(2).trimmed();
        const QString name = file.section(QLatin1Char('('), 0, 0).trimmed();
        if (configExpr.match(file).hasMatch() || aliases.contains(name))
            return m.captured(1) + QStringLiteral(" on config.ini");
    }
    if (swap.match(text).hasMatch())
        return QStringLiteral("SetSettings");
    return {};
}

// The files that may: the store itself, the INI file class, the snapshot's
// own home and the reading of config.ini into it.
bool MayBypassTheStore(const QString& relative) {
    for (const char* allowed : {"core/settings/SettingsStore.", "core/settings/Ini",
                                "core/settings/Settings.", "core/settings/LoadSettings."})
        if (relative.startsWith(QLatin1String(allowed)))
            return true;
    return false;
}

// The rules themselves, so an empty scan means the tree is clean and not
// that the check looks at nothing.
TEST(Layering, TheRulesTellAllowedFromForbiddenIncludes) {
    const struct {
        const char* folder;
        const char* include;
        bool angled;
        bool allowed;
    } cases[] = {
        {"core", "QString", true, true},
        {"core", "QtCore/QObject", true, true},
        {"core", "QImage", true, false},
        {"core", "QWidget", true, false},
        {"core", "QtGui/QColor", true, false},
        {"core", "QNetworkReply", true, false},
        {"core", "xcb/xcb.h", true, false},
        {"core", "platform/Opener.h", false, false},
        {"core", "ui/base/Bas.h", false, false},
        {"core", "app/Startup.h", false, false},
        {"core", "core/net/WebFetch.h", false, true},
        {"ui", "core/net/WebFetch.h", false, false},
        {"ui", "core/cycle/IdleRequestWorker.h", false, true},
        {"ui", "app/WindowTable.h", false, false},
        {"ui", "QWidget", true, true},
        {"ui", "core/settings/IniFile.h", false, false},
        {"ui", "core/settings/SettingsStore.h", false, true},
        {"ui", "core/quote/StockInfoRecords.h", false, true},
        {"core/util", "core/util/TextRoutines.h", false, true},
        {"core/util", "core/quote/StockRec.h", false, false},
        {"core/util", "core/AppGlobals.h", false, false},
        {"core/settings", "core/net/Hosts.h", false, false},
        {"core/net", "core/settings/Settings.h", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            Violation(QString::fromLatin1(c.folder), QString::fromLatin1(c.include), c.angled).isEmpty(),
            c.allowed)
            << c.folder << " " << c.include;
}

TEST(Layering, TheStoreRuleFindsEveryWayPastTheStore) {
    const struct {
        const char* text;
        bool bypass;
    } cases[] = {
        {R"(IniWriteString(ConfigIniFile(), S, K, v);)", true},
        {R"(IniWriteBool(DataFile(QStringLiteral("config.ini")), S, K, true);)", true},
        {R"(const QString c = ConfigIniFile(); IniWriteStrings(c, S, {});)", true},
        {R"(QString ConfigFile() { return DataFile(QStringLiteral("config.ini")); }
            void f() { IniDeleteKey(ConfigFile(), S, K); })",
         true},
        {R"(TSettings s = *Settings(); SetSettings(s);)", true},
        {R"(IniWriteString(SelfStockIniFile(), S, K, IniReadString(ConfigIniFile(), S, K, {}));)", false},
        {R"(const QString v = IniReadString(ConfigIniFile(), S, K, {}); IniWriteString(file, S, K, v);)",
         false},
        {R"(SettingsStore().SetValue(S, K, v);)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!StoreBypass(QString::fromUtf8(c.text)).isEmpty(), c.bypass) << c.text;
}

TEST(Layering, OnlyTheSettingsStoreWritesConfigIni) {
    QStringList found;
    QDirIterator it(SourceRoot(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int scanned = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(SourceRoot()).relativeFilePath(path);
        QFile file(path);
        if (MayBypassTheStore(relative) || !file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        ++scanned;
        if (const QString why = StoreBypass(QString::fromUtf8(file.readAll())); !why.isEmpty())
            found << relative + QStringLiteral(": ") + why;
    }
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(Layering, CoreNeedsQtCoreOnly) {
    ASSERT_TRUE(QDir(SourceRoot() + QStringLiteral("/core")).exists()) << SourceRoot().toStdString();
    const QStringList found = ViolationsIn(QStringLiteral("core"));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(Layering, WindowsNeverFetchThemselves) {
    const QStringList found = ViolationsIn(QStringLiteral("ui"));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
