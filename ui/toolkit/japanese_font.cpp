#include "ui/toolkit/japanese_font.h"

#include <QStringList>

namespace mokorin::ui {

namespace {
QStringList japaneseFamilies() {
    return {QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"),       QStringLiteral("IPAGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic")};
}
} // namespace

QFont japaneseFont(double pointSize) {
    QFont font;
    font.setFamilies(japaneseFamilies());
    font.setPointSizeF(pointSize);
    return font;
}

QFont withJapaneseFallbacks(const QFont& font) {
    QFont result = font;
    result.setFamilies(QStringList{font.family()} + japaneseFamilies());
    return result;
}

} // namespace mokorin::ui
