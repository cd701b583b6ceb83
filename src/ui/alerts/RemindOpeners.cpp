/*
 * Holds the single process-wide TRemindOpeners set by SetRemindOpeners and returned by
 * RemindOpeners.
 */
#include "ui/alerts/RemindOpeners.h"

namespace {
TRemindOpeners& Current() {
    // A function-local static is created on first use, so there is no order dependence between
    // files.
    static TRemindOpeners openers;
    return openers;
}
} // namespace

void SetRemindOpeners(const TRemindOpeners& openers) {
    // The whole set is replaced at once: an opener left unset here clears any earlier one.
    Current() = openers;
}

const TRemindOpeners& RemindOpeners() {
    return Current();
}
