#pragma once
// Rise, flat and fall colours from the settings, and the colour of a record's
// field in every list.

#include "core/util/Color.h"

#include <QString>

class TStockRec;

// x > 0 rise, x = 0 flat, x < 0 fall.
Argb GetUpDownColor(double x);
// The same colour with red and blue exchanged, for callers of the other byte order.
Argb GetUpDownColorSwapped(double x);

// Text colour for identity, time and volume fields, the fixed colours of the
// previous close and the trade tags "B" / "S", the sign of the change fields,
// and otherwise the field's value against the previous close.
Argb GetStockFieldColor(const TStockRec& rec, const QString& field);
