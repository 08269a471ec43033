#pragma once
// Frames to and from the work picture.

#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "data/result.h"
#include "frames/work_picture.h"
#include "io/file_io.h"

#include <QImage>
#include <QString>

namespace mokorin {

// Resets `picture` and draws all 256 points of frame `slot`; returns the
// image a cell shows (cells stretch it without smoothing).
QImage RenderFrame(WorkPicture& picture, const ImageBlock& image, int slot);

// A black-and-white picture of a frame, each dot `scale` pixels square.
QImage frameImage(const FrameData& frame, int scale = 1);

// Overwrites frame `slot` with 16, 0, 16, 0 and a sample of the picture's
// top-left 16 x 16 points: exactly black is set, anything else clear.
void StoreFrame(const WorkPicture& picture, ImageBlock& image, int slot);

// Brings a chosen picture file onto the work picture. A name ending in
// exactly ".mmp" is read as a raw picture file, anything else through the
// picture loader. A file that cannot be read leaves the picture as it was
// (a raw file that does not hold what its header announces: DamagedPicture).
Result<void> LoadPictureFile(const QString& path, WorkPicture& picture,
                             FileKinds kinds = FileKinds::AnyReadable);

} // namespace mokorin
