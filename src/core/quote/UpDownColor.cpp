/*
 * Maps a value's sign to the configured rise, fall or flat colour, or its red-blue swap.
 */
#include "core/quote/UpDownColor.h"

#include "core/settings/Settings.h"

Argb GetUpDownColor(double x) {
    const auto s = Settings();
    if (x > 0)
        return s->rise;
    if (x < 0)
        return s->fall;
    return s->flat;
}

Argb GetUpDownColorSwapped(double x) {
    return SwapRedBlue(GetUpDownColor(x));
}
