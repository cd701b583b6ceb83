#pragma once
// The mark that tells the user the quotes come from the built-in simulated
// market, not from a real quote service.

#include <QImage>
#include <QString>

QString SimulatedMarkText();    // "模拟"
QString SimulatedTrayToolTip(); // "Vantelo — 模拟行情"

// Draws the mark into the top-right corner of the window image, across the
// top margin and the start of the title row.
void PaintSimulatedMark(QImage& image);
