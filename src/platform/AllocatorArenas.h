#pragma once
// The C allocator's share of the program's private memory. By default each
// thread that allocates gets an arena of its own, and every arena keeps what
// its thread freed for that thread alone. The ticker's threads fetch and
// decode a little at a time, so two arenas (the main thread's and one for
// all the others) serve them without waiting on each other in practice.
//
// Call first thing in main(), before any thread starts. Where the allocator
// has no such control it does nothing.
void LimitAllocatorArenas();
