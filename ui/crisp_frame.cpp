/*
 * Draws frames through frameImage for the crisp toolkit; the icon's drawing function carries its
 * own copy of the frame.
 */
#include "ui/crisp_frame.h"

#include "frames/frame_drawing.h"

namespace mokorin::ui {

QPixmap crispFramePixmap(const FrameData& frame, qreal logicalDot, qreal dpr) {
    return crispPixmap(frameImage(frame), logicalDot, dpr);
}

QIcon frameIcon(const FrameData& frame, qreal logicalDot) {
    return crispIcon([frame](int dot) { return frameImage(frame, dot); }, logicalDot);
}

} // namespace mokorin::ui
