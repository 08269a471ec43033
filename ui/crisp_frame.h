#pragma once
// Frames as sharp pictures for the windows: whole device pixels per dot at
// any device pixel ratio (see toolkit/crisp_dots.h). The clipboard and files
// keep frameImage's pictures.

#include "data/frame_pixels.h"
#include "ui/toolkit/crisp_dots.h"

namespace mokorin::ui {

QPixmap crispFramePixmap(const FrameData& frame, qreal logicalDot, qreal dpr);
QIcon frameIcon(const FrameData& frame, qreal logicalDot = 2);

} // namespace mokorin::ui
