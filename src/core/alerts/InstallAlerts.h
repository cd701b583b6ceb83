#pragma once
// Plugs the alert checks into every A-share decode (TStockRec's finish-update
// hook). Call once at start-up, before the quote worker starts.

void InstallAlertChecks();
