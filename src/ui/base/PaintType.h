#pragma once
// The kind of redraw a settings change or a new set of data asks of a
// floating window. Most windows redraw the same way for every kind; chart
// renderers tell a new size from a plain repaint.

enum TPaintType { ptReSize, ptRePaint, ptNone };
