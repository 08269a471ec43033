#pragma once

#include <QFont>

namespace mokorin::ui {

// The window font: "ＭＳ Ｐゴシック" 9.75 pt, or the first Japanese Gothic
// font installed from a list of metric-compatible and common ones.
QFont japaneseFont(double pointSize = 9.75);

} // namespace mokorin::ui
