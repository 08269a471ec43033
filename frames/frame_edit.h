#pragma once
// Drawing on one 36-byte frame (a header of four bytes, then two bands of 16
// column bytes): the painter, mkctool and the tests use these directly. Only
// the 32 pixel bytes change; dots outside 0..15 are ignored.

#include "data/frame_pixels.h"

#include <array>
#include <cstdint>

namespace mokorin {

FrameData frameOf(const ImageBlock& image, int slot);
void putFrame(ImageBlock& image, int slot, const FrameData& frame);
// The header every stored frame gets: 16, 0, 16, 0.
void stampHeader(FrameData& frame);
// A pet's image block with drawn frames put over `image`, each with the
// header: frame `always`, and every other that differs from `opened`.
// `written`: how many were put.
ImageBlock withDrawnFrames(ImageBlock image, const std::array<FrameData, FrameCount>& drawn,
                           const std::array<FrameData, FrameCount>& opened, int always,
                           int* written = nullptr);

bool frameDot(const FrameData& frame, int x, int y);
void setFrameDot(FrameData& frame, int x, int y, bool black);
// Every dot from one end to the other, ends included, with no gaps.
void drawLine(FrameData& frame, int x0, int y0, int x1, int y1, bool black);
// The rectangle with these two corners, in any order.
void drawRect(FrameData& frame, int x0, int y0, int x1, int y1, bool black, bool filled);
// The dot and every dot of its colour reachable through left, right, up and
// down (not diagonally) take `black`.
void floodFill(FrameData& frame, int x, int y, bool black);
void mirrorLeftRight(FrameData& frame);
void flipTopBottom(FrameData& frame);
// Moves every dot by (dx, dy); what leaves one edge comes back at the other.
void shiftFrame(FrameData& frame, int dx, int dy);
void invertFrame(FrameData& frame);
void clearFrame(FrameData& frame);

} // namespace mokorin
