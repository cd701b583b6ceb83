/*
 * Limits glibc malloc to two arenas, trading some thread contention for less memory.
 */
#include "platform/AllocatorArenas.h"

#include <malloc.h>

void LimitAllocatorArenas() {
    mallopt(M_ARENA_MAX, 2);
}
