#pragma once

// Grid columns sized from what they show, within the grid's width: each
// column is as wide as its caption and the rows in view need. When that is
// wider than the grid, the columns named flexible (long names and
// descriptions) give up the difference, never below their caption, so the
// other columns (counts, amounts, dates: what the grid is there for) always
// show without scrolling; room to spare goes to the flexible columns. The
// grid is fitted again whenever its width or its rows change.
//
//   ui::fitColumns(gTour, {0, 1}); // tour and special give way to "Limit" and "Pass #"

#include <QList>

class QTableView;

namespace dalvoria::ui {

void fitColumns(QTableView* grid, const QList<int>& flexible);

// Rows one line of the grid's font high with a little room, as the twip
// layout drew them (255 twips for its 13-pixel line, scaled with the font),
// so that a grid shows the rows its size was drawn for; never the style's
// taller default.
void fitRows(QTableView* grid);

// The width the grid's visible columns need to show their captions and the
// rows in view whole, frame and vertical scroll bar included.
int widthShowingAll(const QTableView* grid);

} // namespace dalvoria::ui
