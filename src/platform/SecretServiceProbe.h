#pragma once
// Whether a keyring daemon can be reached at all on this desktop.

// Unix desktops: a Secret Service or KWallet on the session bus, running or
// startable on demand. Elsewhere the system keychain is always there. Asks
// the bus with a short time-out.
bool SecretServiceReachable();
