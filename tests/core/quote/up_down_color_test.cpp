/*
 * Checks that the up/down colour follows the sign of a change using the settings' rise, flat and
 * fall colours, with zero and negative zero both flat, then restores default settings.
 */
#include "core/quote/UpDownColor.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

TEST(UpDownColor, FollowsTheSignWithTheSettingsColours) {
    TSettings s;
    s.rise = 0xffff0000;
    s.flat = 0xff808080;
    s.fall = 0xff00ff00;
    SetSettings(s);
    EXPECT_EQ(GetUpDownColor(0.01), 0xffff0000u);
    EXPECT_EQ(GetUpDownColor(0), 0xff808080u);
    EXPECT_EQ(GetUpDownColor(-0.0), 0xff808080u);
    EXPECT_EQ(GetUpDownColor(-3), 0xff00ff00u);
    EXPECT_EQ(GetUpDownColorSwapped(1), 0xff0000ffu);
    SetSettings(TSettings());
}
