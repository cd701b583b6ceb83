/*
 * Runs the start-up checks that may speak to the user: FirstRunCheck opens the help document once
 * per version and then welcomes a new user, and CheckColorDepth reports a 16-bit display through
 * its callback.
 */
#include "app/StartupChecks.h"

#include "core/AppGlobals.h"
#include "core/settings/DataFiles.h"
#include "core/settings/RegistryValues.h"
#include "core/settings/SettingsStore.h"
#include "platform/Opener.h"

#include <QFileInfo>

QString HelpVersion() {
    return QStringLiteral("14.7");
}

QString HelpDocumentName() {
    return QStringLiteral("帮助.doc");
}

namespace {
void OpenHelpOncePerVersion(const TFirstRunActions& actions) {
    const QString seen = SettingsStore().Value(QStringLiteral("LastInfo"), QStringLiteral("ShowVerHelp"));
    // Compared as text: a stored "14.6" gives a positive result and the document opens, while a
    // stored "14.7" gives zero and nothing happens.
    if (HelpVersion().compare(seen) <= 0)
        return;
    const QString doc = DataFile(HelpDocumentName());
    if (QFileInfo(doc).isFile())
        actions.OpenDocument ? actions.OpenDocument(doc) : OpenDocument(doc);
    // Written even when the document is absent, so a start looks for it again only after the
    // version changes.
    SettingsStore().SetValue(QStringLiteral("LastInfo"), QStringLiteral("ShowVerHelp"), HelpVersion());
}

void WelcomeNewUser(const TFirstRunActions& actions) {
    if (!RegIsNewUser())
        return;
    // Cleared whether or not ShowWelcome is set.
    RegSetNewUser(false);
    if (actions.ShowWelcome)
        actions.ShowWelcome();
}
} // namespace

void FirstRunCheck(const TFirstRunActions& actions) {
    OpenHelpOncePerVersion(actions);
    WelcomeNewUser(actions);
}

QString ColorDepthWarning() {
    return QStringLiteral("检测到你的系统是增强色(16位)，要正常运行本软件，需要将系统设成真彩色(32位)。");
}

bool CheckColorDepth(int bitsPerPixel, const std::function<void(const QString&)>& show) {
    if (bitsPerPixel != 16)
        return false;
    if (show)
        show(ColorDepthWarning());
    // True even when show is null.
    return true;
}
