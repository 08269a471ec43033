#pragma once

#include <QFont>

namespace mokorin::ui {

// The window font: "ＭＳ Ｐゴシック" 9.75 pt, or the first Japanese Gothic
// font installed from a list of metric-compatible and common ones.
QFont japaneseFont(double pointSize = 9.75);

// `font` with the Japanese families after its own: its Latin letters stay,
// and Japanese ones come from the list above rather than from the system's
// search for a font that has them, a search that costs start-up time.
QFont withJapaneseFallbacks(const QFont& font);

} // namespace mokorin::ui
