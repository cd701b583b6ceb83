#pragma once
// The two colour schemes of the split button "设置界面风格". Their values are
// stored as given, the alphas of 255 included, although the sliders that show
// them stop at 254.

#include "core/settings/Settings.h"

enum class TColorPreset { Standard, Transparent };

// Sets every value of the scheme on `s` and leaves the rest alone.
void ApplyColorPreset(TColorPreset preset, TSettings& s);
