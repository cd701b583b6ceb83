/*
 * Fills the colour, alpha, font, refresh and selection-tag fields of a TSettings with one of two
 * fixed schemes. Both schemes share the rise and fall colours, tag type, refresh interval and
 * font, and they differ in the rest.
 */
#include "ui/settings/ColorPresets.h"

void ApplyColorPreset(TColorPreset preset, TSettings& s) {
    const bool standard = preset == TColorPreset::Standard;
    s.BackColor = standard ? ArgbFromRgb(0, 0, 0) : ArgbFromRgb(0, 0, 255);
    s.ForeColor = standard ? ArgbFromRgb(165, 165, 165) : ArgbFromRgb(50, 50, 50);
    s.TitleFontColor = s.ForeColor;
    s.rise = ArgbFromRgb(255, 95, 95);
    s.fall = ArgbFromRgb(0, 127, 0);
    s.flat = standard ? ArgbFromRgb(165, 165, 165) : ArgbFromRgb(100, 100, 100);
    s.SelTagType = 1;
    s.SelTagColor = standard ? ArgbFromRgb(0, 128, 255) : ArgbFromRgb(0, 0, 255);
    s.PlusAlpha = standard ? 66 : 9;
    s.BackAlpha = standard ? 255 : 30;
    s.ForeAlpha = standard ? 255 : 125;
    s.RefreshInterval = 1;
    s.FontSize = 10;
    s.Font = QStringLiteral("Tahoma");
}
