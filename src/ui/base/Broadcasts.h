#pragma once
// Settings changes that every floating window must follow. Each walks all
// top-level windows, shown or hidden, and acts on the TFBasAlphaFrm ones.

#include "ui/base/PaintType.h"

void RepaintAllForms(TPaintType vPaintType);
void FontSizeChangeAll();
void FontNameChangeAll();
// Re-reads config.ini into the settings, then RepaintAllForms(ptReSize).
void ReloadSettingsAndRepaint();
