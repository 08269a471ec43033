#pragma once
// A pet's animations as an animated GIF: the preview's six cells side by side
// (or one of them), showing the preview's two sets a second each, for ever.
// The editor and `mkctool anim` write the same bytes.

#include "data/pet_table.h"
#include "data/result.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace mokorin {

// `onlyCell` for all six cells in the preview's order.
inline constexpr int AllPreviewCells = -1;
inline constexpr int DefaultAnimScale = 4;
inline constexpr int MaxAnimScale = 16;
// White between two cells, in frame points.
inline constexpr int AnimCellGap = 4;
inline constexpr int AnimFrameDelayMs = 1000;

// The picture's size: 116 s x 16 s for all six cells, 16 s square for one.
QSize animationGifSize(int scale, int onlyCell);

// Two frames, set 1 then set 0, each `scale` x `scale` pixels a point (a
// whole 1 to MaxAnimScale), black dots on white in a two-colour palette.
// `onlyCell` is AllPreviewCells or a preview cell (0-5). EncodeFailed, with
// giflib's words, when giflib fails.
Result<QByteArray> encodeAnimationGif(const ImageBlock& image, int scale,
                                      int onlyCell = AllPreviewCells);

// Encodes and saves through saveFileAtomically: a failure leaves no file.
Result<void> saveAnimationGif(const QString& path, const ImageBlock& image, int scale,
                              int onlyCell = AllPreviewCells);

} // namespace mokorin
