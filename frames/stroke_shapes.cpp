/*
 * Works out which dots a painting tool touches, from plain coordinates and with no state kept
 * between calls. drawEllipse writes into a frame, while the other functions return dots or a yes
 * or no and leave the drawing to the caller. Held ends and mirror images are not clipped, so they
 * may lie outside the 16 x 16 frame.
 */
#include "frames/stroke_shapes.h"

#include "frames/frame_edit.h"

#include <algorithm>
#include <cstdlib>

namespace mokorin {

// From (0, 0), the end (10, 3) has 3000 <= 4140 and becomes (10, 0), while (10, 5) fails both
// tests and becomes (10, 10). With no movement the result is start itself.
Dot heldLineEnd(Dot start, Dot end) {
    const int dx = end.x - start.x;
    const int dy = end.y - start.y;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    // Nearer the diagonal than either axis: tan 22.5° is about 0.414.
    if (ax * 1000 <= ay * 414) {
        return {start.x, end.y};
    }
    if (ay * 1000 <= ax * 414) {
        return {end.x, start.y};
    }
    const int side = std::max(ax, ay);
    return {start.x + (dx < 0 ? -side : side), start.y + (dy < 0 ? -side : side)};
}

Dot heldBoxEnd(Dot start, Dot end) {
    const int dx = end.x - start.x;
    const int dy = end.y - start.y;
    // The shorter side grows to match the longer: from (2, 2), the end (5, 10) becomes (10, 10). A
    // side with no movement grows right or down.
    const int side = std::max(std::abs(dx), std::abs(dy));
    return {start.x + (dx < 0 ? -side : side), start.y + (dy < 0 ? -side : side)};
}

void drawEllipse(FrameData& frame, Dot a, Dot b, bool black, bool filled) {
    const int left = std::min(a.x, b.x);
    const int right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int bottom = std::max(a.y, b.y);
    // In half dots, so that even and odd sizes stay symmetric.
    const int cx2 = left + right;
    const int cy2 = top + bottom;
    // The width is counted in whole dots, so a box of one dot has radius 0.5 and the divisions
    // below never meet zero.
    const double rx = (right - left + 1) / 2.0;
    const double ry = (bottom - top + 1) / 2.0;
    const auto inside = [&](int x, int y) {
        if (x < left || x > right || y < top || y > bottom) {
            return false;
        }
        // The middle column and row reach the box's edges, so that a thin
        // ellipse still touches all four sides.
        if (std::abs(2 * x - cx2) <= 1 || std::abs(2 * y - cy2) <= 1) {
            return true;
        }
        // In a 4 x 4 box a corner dot is 1.5 from the centre with radius 2, so the sum is 0.5625 +
        // 0.5625 = 1.125 and the corner stays empty.
        const double ex = (2 * x - cx2) / 2.0 / rx;
        const double ey = (2 * y - cy2) / 2.0 / ry;
        return ex * ex + ey * ey <= 1.0 + 1e-9;
    };
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            // Neighbours beyond the box count as outside, which closes the outline along its
            // sides.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (filled || edge) {
                setFrameDot(frame, x, y, black);
            }
        }
    }
}

bool patternInks(Pattern pattern, int x, int y) {
    switch (pattern) {
    case Pattern::Solid: return true;
    case Pattern::Checker50: return (x + y) % 2 == 0;
    case Pattern::Dots25: return x % 2 == 0 && y % 2 == 0;
    case Pattern::Dots75: return !(x % 2 == 1 && y % 2 == 1);
    case Pattern::Rows: return y % 2 == 0;
    case Pattern::Columns: break;
    }
    return x % 2 == 0;
}

std::vector<Dot> mirroredDots(const Symmetry& symmetry, Dot dot) {
    std::vector<Dot> dots{dot};
    // With axisX2 at 15, column 3 mirrors to 12; at 14, column 7 mirrors onto itself and the
    // repeat is dropped.
    const auto add = [&](Dot d) {
        if (std::find(dots.begin(), dots.end(), d) == dots.end()) {
            dots.push_back(d);
        }
    };
    if (symmetry.leftRight) {
        add({symmetry.axisX2 - dot.x, dot.y});
    }
    if (symmetry.topBottom) {
        add({dot.x, symmetry.axisY2 - dot.y});
    }
    if (symmetry.leftRight && symmetry.topBottom) {
        add({symmetry.axisX2 - dot.x, symmetry.axisY2 - dot.y});
    }
    return dots;
}

std::vector<Dot> pixelPerfect(const std::vector<Dot>& stroke) {
    std::vector<Dot> kept;
    for (const Dot& d : stroke) {
        if (!kept.empty() && kept.back() == d) {
            continue; // the pointer stayed on one dot
        }
        kept.push_back(d);
        const std::size_t n = kept.size();
        if (n < 3) {
            continue;
        }
        // (1, 1), (2, 1), (2, 2) loses (2, 1). Looking at the kept dots rather than the raw stroke
        // lets a longer staircase thin out to a clean diagonal.
        const Dot& a = kept[n - 3];
        const Dot& b = kept[n - 2];
        const Dot& c = kept[n - 1];
        const bool corner = (a.x == b.x || a.y == b.y) && (b.x == c.x || b.y == c.y) &&
                            std::abs(a.x - c.x) == 1 && std::abs(a.y - c.y) == 1;
        if (corner) {
            kept.erase(kept.end() - 2);
        }
    }
    return kept;
}

} // namespace mokorin
