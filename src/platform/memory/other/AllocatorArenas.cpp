/*
 * Leaves the allocator unchanged; LimitAllocatorArenas does nothing here.
 */
#include "platform/AllocatorArenas.h"

void LimitAllocatorArenas() {}
