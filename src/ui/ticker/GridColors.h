#pragma once
// Colours of the ticker grid: a settings colour with a chosen alpha byte, and
// the colour rule of a cell.

#include "core/settings/Settings.h"

#include <QColor>
#include <QString>

class TStockField;

// The 24 colour bits of c with alpha as the alpha byte (alpha clamped to 0..255).
QColor ColorAtAlpha(Argb c, int alpha);

// The colour of a cell showing `value`, for a security whose previous close
// is `yesterdayClose`: plain text colour, against the previous close, or
// against zero, by the field's colour rule. No field means plain text.
Argb GetFieldColor(const TSettings& s, const QString& value, const QString& yesterdayClose,
                   const TStockField* field);
