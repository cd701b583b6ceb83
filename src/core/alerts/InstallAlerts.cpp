/*
 * Installs one finish-update hook that runs the first-touch scan while FstToVlOn is set and then
 * the remind checks, on each decoded record.
 */
#include "core/alerts/InstallAlerts.h"

#include "core/alerts/FirstTouch.h"
#include "core/alerts/RemindChecks.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"

void InstallAlertChecks() {
    TStockRec::SetFinishUpdateHook([](TStockRec& rec) {
        if (Settings()->FstToVlOn)
            UpdateThreshold(rec, false);
        ShowRemind(rec);
    });
}
