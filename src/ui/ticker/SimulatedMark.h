#pragma once
// The mark that tells the user the quotes come from the built-in simulated
// market, not from a real quote service.

#include <QSize>
#include <QString>

class QPainter;

QString SimulatedMarkText();    // "模拟"
QString SimulatedTrayToolTip(); // "Vantelo — 模拟行情"

// Draws the mark into the top-right corner of a window of this size, across
// the top margin and the start of the title row.
void PaintSimulatedMark(QPainter& p, QSize window);
