#pragma once
// The UTF-8 texts of data/ (captions, list words) as QString.

#include <QString>

#include <string_view>

namespace mokorin {

inline QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace mokorin
