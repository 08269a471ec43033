/*
 * Both fonts carry a list of families instead of a single one, so Qt can fall back along it in
 * order.
 */
#include "ui/toolkit/japanese_font.h"

#include "frames/japanese_fonts.h"

namespace mokorin::ui {

QFont japaneseFont(double pointSize) {
    QFont font;
    font.setFamilies(japaneseFontFamilies());
    font.setPointSizeF(pointSize);
    return font;
}

QFont withJapaneseFallbacks(const QFont& font) {
    QFont result = font;
    result.setFamilies(QStringList{font.family()} + japaneseFontFamilies());
    return result;
}

} // namespace mokorin::ui
