#pragma once
// The detail window's width from its fonts' own measures. The window keeps
// its boxes (label, value, label, value; price and quantity columns), and is
// made wide enough that the widest value each box can hold stays a gap away
// from its neighbours, whatever the fonts on the system measure.

#include <QFont>

// The space a value keeps from the box that follows it: two blanks.
float DetailValueGap(const QFont& font);
// The window width: the widest of the boxes' needs, and never narrower than
// the width of "流通值  1803.93亿  总市值  2227.09亿".
int DetailWindowWidth(const QFont& font, const QFont& fontB, const QFont& fontNum);
