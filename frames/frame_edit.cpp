/*
 * Reads and changes single dots and whole frames held as packed column bytes. The line, rectangle
 * and fill tools go through frameDot and setFrameDot, which do the bounds check, so shapes may
 * reach past the edge and are clipped. Mirror, flip and shift unpack the frame into rows,
 * rearrange them and pack them again, while invert and clear work on the pixel bytes directly.
 * frameOf and putFrame copy a frame out of an image block and back.
 */
#include "frames/frame_edit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mokorin {

namespace {

bool inside(int x, int y) {
    return x >= 0 && y >= 0 && x < FrameSide && y < FrameSide;
}

// The frame as 16 rows of 16 bits (bit x = column x), easier to move around.
using Rows = std::array<std::uint16_t, FrameSide>;

Rows toRows(const FrameData& frame) {
    Rows rows{};
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            if (frameDot(frame, x, y)) {
                rows[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(1u << x);
            }
        }
    }
    return rows;
}

// Sets or clears every one of the 256 dots, so no old dot survives, and leaves the header bytes as
// they are.
void fromRows(FrameData& frame, const Rows& rows) {
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            setFrameDot(frame, x, y, (rows[static_cast<std::size_t>(y)] >> x) & 1);
        }
    }
}

} // namespace

FrameData frameOf(const ImageBlock& image, int slot) {
    FrameData frame;
    std::copy_n(image.begin() + frameOffset(slot), FrameBytes, frame.begin());
    return frame;
}

void putFrame(ImageBlock& image, int slot, const FrameData& frame) {
    std::copy(frame.begin(), frame.end(), image.begin() + frameOffset(slot));
}

void stampHeader(FrameData& frame) {
    frame[0] = FrameSide;
    frame[1] = 0;
    frame[2] = FrameSide;
    frame[3] = 0;
}

// The block is taken by value, so the caller's own stays unchanged. With `always` 2 and only slot
// 5 edited, slots 2 and 5 are put and `written` becomes 2. An `always` that matches no slot forces
// none.
ImageBlock withDrawnFrames(ImageBlock image, const std::array<FrameData, FrameCount>& drawn,
                           const std::array<FrameData, FrameCount>& opened, int always,
                           int* written) {
    int n = 0;
    for (int s = 0; s < FrameCount; ++s) {
        FrameData frame = drawn[static_cast<std::size_t>(s)];
        // Compared before the header is stamped, so a frame that differs only in its header bytes
        // counts as changed.
        if (s != always && frame == opened[static_cast<std::size_t>(s)]) {
            continue;
        }
        stampHeader(frame);
        putFrame(image, s, frame);
        ++n;
    }
    if (written != nullptr) {
        *written = n;
    }
    return image;
}

bool frameDot(const FrameData& frame, int x, int y) {
    if (!inside(x, y)) {
        return false;
    }
    // Slot 0 makes the offset relative to a lone frame. Each byte holds eight rows of one column,
    // so row 10 is bit 2.
    return (frame[static_cast<std::size_t>(framePixelByte(0, x, y))] >> (y % 8)) & 1;
}

void setFrameDot(FrameData& frame, int x, int y, bool black) {
    if (!inside(x, y)) {
        return;
    }
    std::uint8_t& b = frame[static_cast<std::size_t>(framePixelByte(0, x, y))];
    const auto bit = static_cast<std::uint8_t>(1u << (y % 8));
    b = black ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
}

void drawLine(FrameData& frame, int x0, int y0, int x1, int y1, bool black) {
    // Bresenham: each step moves to a neighbouring dot, so a line has no gaps.
    const int dx = std::abs(x1 - x0);
    // dy is kept negative so that one error term serves both axes. From (0, 0) to (2, 1) err
    // starts at 2 - 1 = 1 and the dots are (0, 0), (1, 1) and (2, 1).
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        setFrameDot(frame, x0, y0, black);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // Taken once, before err changes, so both tests judge the same position and one step can
        // move diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void drawRect(FrameData& frame, int x0, int y0, int x1, int y1, bool black, bool filled) {
    const int left = std::min(x0, x1), right = std::max(x0, x1);
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Without `filled` only the outline is written, and the dots inside keep their colour.
            if (filled || x == left || x == right || y == top || y == bottom) {
                setFrameDot(frame, x, y, black);
            }
        }
    }
}

void floodFill(FrameData& frame, int x, int y, bool black) {
    if (!inside(x, y)) {
        return;
    }
    const bool from = frameDot(frame, x, y);
    // Needed for the loop to end: painted dots would still match `from` and be queued again
    // forever.
    if (from == black) {
        return;
    }
    std::vector<std::pair<int, int>> todo = {{x, y}};
    while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        // A dot can be queued several times, and is tested when taken out. Each painted dot adds
        // four entries, so at most 4 x 256 + 1 are ever queued.
        if (!inside(cx, cy) || frameDot(frame, cx, cy) != from) {
            continue;
        }
        setFrameDot(frame, cx, cy, black);
        todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
    }
}

void mirrorLeftRight(FrameData& frame) {
    Rows rows = toRows(frame);
    for (auto& r : rows) {
        std::uint16_t m = 0;
        for (int x = 0; x < FrameSide; ++x) {
            // Column x goes to 15 - x, so 0x0001 becomes 0x8000.
            m = static_cast<std::uint16_t>(m | (((r >> x) & 1u) << (FrameSide - 1 - x)));
        }
        r = m;
    }
    fromRows(frame, rows);
}

void flipTopBottom(FrameData& frame) {
    Rows rows = toRows(frame);
    std::reverse(rows.begin(), rows.end());
    fromRows(frame, rows);
}

void shiftFrame(FrameData& frame, int dx, int dy) {
    const Rows rows = toRows(frame);
    Rows moved{};
    // Brings any shift, negative ones too, into 0 to 15: -1 becomes 15 and -20 becomes 12.
    const int sx = ((dx % FrameSide) + FrameSide) % FrameSide;
    const int sy = ((dy % FrameSide) + FrameSide) % FrameSide;
    for (int y = 0; y < FrameSide; ++y) {
        const unsigned r = rows[static_cast<std::size_t>(y)];
        // Rotates the row within 16 bits: 0x8001 shifted by 1 gives 0x10003, and the cast leaves
        // 0x0003. With sx 0 the right shift is by 16, which is valid on the wider unsigned and
        // adds nothing.
        moved[static_cast<std::size_t>((y + sy) % FrameSide)] =
            static_cast<std::uint16_t>((r << sx) | (r >> (FrameSide - sx)));
    }
    fromRows(frame, moved);
}

void invertFrame(FrameData& frame) {
    // Starts after the header, whose bytes are not dots and must keep their values.
    std::for_each(frame.begin() + FrameHeaderBytes, frame.end(),
                  [](std::uint8_t& b) { b = static_cast<std::uint8_t>(~b); });
}

void clearFrame(FrameData& frame) {
    std::fill(frame.begin() + FrameHeaderBytes, frame.end(), std::uint8_t{0});
}

} // namespace mokorin
