/*
 * Holds the published settings snapshot as a shared pointer to a const object, swapped under a
 * mutex; readers keep the copy they took.
 */
#include "core/settings/Settings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
std::shared_ptr<const TSettings>& current() {
    static std::shared_ptr<const TSettings> s = std::make_shared<const TSettings>();
    return s;
}
} // namespace

std::shared_ptr<const TSettings> Settings() {
    std::lock_guard lock(settingsMutex);
    return current();
}

void SetSettings(const TSettings& s) {
    // The copy is made before the lock, so the mutex is held only for the pointer swap.
    auto next = std::make_shared<const TSettings>(s);
    std::lock_guard lock(settingsMutex);
    current() = std::move(next);
}
