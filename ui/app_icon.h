#pragma once

#include <QIcon>
#include <QImage>

namespace mokorin::ui {

// The program's icon: a small pet, drawn here in 16 x 16 pixel art.
QImage appIconPixels();
QIcon appIcon();

} // namespace mokorin::ui
