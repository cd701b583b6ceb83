#pragma once
// One row of the sector movement table: the message's time and sector name
// on a title line (the name in the rise colour for a rising movement, else
// in the fall colour), the message wrapped to the row's width below it, and
// one empty line.

#include <QRectF>

class QPainter;
class TDataRec;
class TQuillGrid;

void PaintBKYDRow(TQuillGrid* vGrid, QPainter& vGrphs, const TDataRec* vDataRec, const QRectF& vTxtRect,
                  bool vSelected, int& vHight);
