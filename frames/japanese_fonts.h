#pragma once
// The Japanese Gothic families the program draws its texts in: the
// original's font first, then metric-compatible and common ones, the first
// one installed being used. Windows and the frame sheets' labels share it.

#include <QStringList>

namespace mokorin {

inline QStringList japaneseFontFamilies() {
    return {QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"),       QStringLiteral("IPAGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic")};
}

} // namespace mokorin
