#pragma once
// Where mkctool's sheet puts a frame, written out independently of the code
// that draws it: a 1-pixel grid, a 48-pixel label column, a 20-pixel caption
// row, columns at least 60 wide with the frame centred.

#include <QPoint>

#include <algorithm>

namespace mokorin::test {

inline QPoint sheetFrameTopLeft(int scale, int row, int slot) {
    const int side = 16 * scale;
    const int column = std::max(side, 60);
    return {2 + 48 + slot * (1 + column) + (column - side) / 2, 2 + 20 + row * (1 + side)};
}

} // namespace mokorin::test
