#pragma once
// Access to the X server that Qt's xcb platform is connected to.

#include <QByteArray>

struct xcb_connection_t;

// Qt's own xcb connection, or null when the application does not run on xcb.
// It lives as long as the QGuiApplication.
xcb_connection_t* QtXcbConnection();

// The X screen number the application runs on (":0.1" -> 1).
int QtXcbScreenNumber();

// True when some client owns the selection of that name.
bool X11SelectionOwned(xcb_connection_t* connection, const QByteArray& selectionName);
