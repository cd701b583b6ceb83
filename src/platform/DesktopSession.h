#pragma once
// The kind of desktop session the program runs in.

// A Wayland session: XDG_SESSION_TYPE is "wayland", or WAYLAND_DISPLAY is set.
bool WaylandSession();

// Under Wayland the windows run on X11 through XWayland, where a window may
// keep itself on top, choose its own position and be translucent per pixel;
// a Wayland client may do none of these. Sets QT_QPA_PLATFORM to xcb when
// the session is Wayland, XWayland is there (DISPLAY is set) and the user
// chose no platform. Call before the application object exists.
void PreferXcbUnderWayland();
