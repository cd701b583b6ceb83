#pragma once
// Qt::Key values to X keysyms, for the keys a hot key may use.

#include <cstdint>

// 0 when the key has no keysym here (modifiers alone, media keys, ...).
// Letters give their lower-case keysym, which every keymap carries at its
// unshifted level.
uint32_t QtKeyToKeysym(int qtKey);
