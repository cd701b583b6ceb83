#pragma once
// First touch: the first minute of the day at which the rise from the day's
// low, or the fall from the day's high, reached FstToVlValue of the previous
// close. The slots are kept on the record (UpThresholdIndex,
// DownThresholdIndex) and announced to the first-touch window.

class TStockRec;
class TStockList;

// Store the slot; when it changed and the first-touch window exists, a
// notice with the record's name and the slot is queued for it.
void SetUpThresholdIndex(TStockRec& rec, int slot);
void SetDownThresholdIndex(TStockRec& rec, int slot);

// The scan over the minute prices of one record. With vForce both slots are
// cleared first (without notice) and the record is scanned afresh, also
// while the feature is off; without it the scan runs only while FstToVlOn is
// on and a slot is still open. A threshold of 0 or less detects nothing.
// Caller holds the watch-list lock when the record is shared.
void UpdateThreshold(TStockRec& rec, bool vForce);

// UpdateThreshold on every record in list order, under the list's lock;
// stops early once the program is closing. A forced rescan first drops the
// notices still queued: they were found with the old threshold.
void UpdateThreshold(TStockList& list, bool vForce);
