/*
 * Applies the allocator and desktop-session settings before RunTickerly starts, then returns its
 * exit code.
 */
#include "app/CommandLine.h"
#include "platform/AllocatorArenas.h"
#include "platform/DesktopSession.h"

int main(int argc, char* argv[]) {
    LimitAllocatorArenas();
    PreferXcbUnderWayland();
    return RunTickerly(argc, argv);
}
