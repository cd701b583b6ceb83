/*
 * Refuses every registration with one fixed reason, so callers can show why no key works.
 */
#include "platform/NoHotKeyService.h"

QString NoHotKeyService::UnavailableReason() {
    return QStringLiteral("hot keys are unavailable on this desktop");
}

RegisterResult NoHotKeyService::registerHotKey(int, int, int) {
    return RegisterResult::Failure(UnavailableReason());
}
