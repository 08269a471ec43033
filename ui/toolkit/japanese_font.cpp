#include "ui/toolkit/japanese_font.h"

#include <QStringList>

namespace mokorin::ui {

QFont japaneseFont(double pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                      QStringLiteral("TakaoPGothic")});
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace mokorin::ui
