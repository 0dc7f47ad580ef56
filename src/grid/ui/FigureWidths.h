#pragma once

#include <vector>

class GridModel;
class QPaintDevice;

// A column is drawn wider than its own width where its widest figure would otherwise have to
// shrink and the view, or the printed page, has room to spare: figures keep the grid's font
// wherever room allows.
namespace FigureWidths {

// For each column (index col - 1), the pixels on `device` that its widest single-line figure needs,
// `margin` on either side included; 0 for a column without one. Hidden rows and columns, cells
// under a span, and rows the grid has not yet written are left out.
std::vector<int> Widest(const GridModel& grid, const QPaintDevice* device, int margin);

// The pixels each column gets beyond its own width, for `needs` (what each lacks) and `room` (the
// view's width that no column takes): every need where the room holds them all, otherwise shares
// of the room in proportion to the needs.
std::vector<int> Share(const std::vector<int>& needs, int room);

}  // namespace FigureWidths
