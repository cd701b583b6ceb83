#pragma once
// The checks of the start-up that may speak to the user: the help document
// once per new version, the welcome of a new user, and the display's depth.

#include <QString>
#include <functional>

// The version whose help document a start opens once (LastInfo/ShowVerHelp).
QString HelpVersion();      // "14.7"
QString HelpDocumentName(); // "帮助.doc"

struct TFirstRunActions {
    // Opens a document with its associated program; platform OpenDocument when unset.
    std::function<bool(const QString& path)> OpenDocument;
    // Shows the hot-key help window modally with the welcome caption.
    std::function<void()> ShowWelcome;
};

// Opens 帮助.doc of the data folder when ShowVerHelp is older than this
// version (compared as text) and records the version; then, for a new user
// (registry value "NewUser", default true), clears the flag and shows the welcome.
void FirstRunCheck(const TFirstRunActions& actions);

QString ColorDepthWarning();
// Shows the warning (a plain message) when the display has 16 bits per
// pixel; the start-up goes on either way. True when it was shown.
bool CheckColorDepth(int bitsPerPixel, const std::function<void(const QString&)>& show);
