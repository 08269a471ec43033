#pragma once
// A pet's frames as picture files: one frame as the editor and mkctool
// export it, and all nine side by side as one picture that a paint program
// can edit and that reads back in.

#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "data/result.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <optional>

namespace mokorin {

enum class FrameFileFormat { Png, Bmp, Raw };

// By the name's ending: ".png" and ".bmp" in any case, raw only for a
// lower-case ".mmp", the one name a frame import reads back as raw.
std::optional<FrameFileFormat> frameFileFormatFor(const QString& path);

// Frame `slot` as a file: a 16 x 16 black-and-white PNG or BMP, or a raw
// picture (always with a 16 x 16 header, whatever the frame's own says).
Result<QByteArray> encodeFrame(const ImageBlock& image, int slot, FrameFileFormat format);

inline constexpr int PetRowWidth = FrameCount * FrameSide; // at scale 1
inline constexpr int MaxPetRowScale = 16;

using PetRowFrames = std::array<FrameData, FrameCount>;

// The nine frames left to right in slot order, each point a scale x scale
// block, black exactly (0, 0, 0) and the rest white. Null for a scale
// outside 1 to MaxPetRowScale.
QImage renderPetRow(const ImageBlock& image, int scale);

// The frames of a picture 144 s x 16 s for a whole s from 1 to
// MaxPetRowScale, each with the header 16, 0, 16, 0. Any other size is
// refused (UnfitPicture, NotPetRow).
Result<PetRowFrames> readPetRow(const QImage& picture);

// One frame read from `picture`, its top-left point at `topLeft`, `scale`
// points per frame point: a point is black when the centre of its block is
// opaque exact black. The header is 16, 0, 16, 0. The blocks must lie inside
// the picture.
FrameData sampleFrame(const QImage& picture, QPoint topLeft, int scale);

} // namespace mokorin
