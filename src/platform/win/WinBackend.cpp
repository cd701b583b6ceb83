// The Windows backend's answers to the platform's questions: its hot-key
// service, no notification centre, and a compositor that always runs
// (desktop composition).
#include "platform/HotKeyService.h"
#include "platform/NoDesktopNotices.h"
#include "platform/Translucency.h"
#include "platform/win/WinHotKeyService.h"

std::unique_ptr<HotKeyService> CreateHotKeyService(QObject* parent) {
    return std::make_unique<WinHotKeyService>(parent);
}

std::unique_ptr<DesktopNotices> CreateDesktopNotices(QObject* parent) {
    return std::make_unique<NoDesktopNotices>(parent);
}

bool CompositorRunning() {
    return true;
}
