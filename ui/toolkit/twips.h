#pragma once
// Places and sizes are given in twips: 1/1440 inch, 15 twips to a pixel at
// 96 dpi. Qt scales logical pixels for high-dpi screens.

#include <QRect>
#include <QSize>
#include <QWidget>

#include <cmath>

namespace mokorin::ui {

inline int twips(int t) {
    return static_cast<int>(std::lround(t / 15.0));
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

inline QSize twipsSize(int width, int height) {
    return {twips(width), twips(height)};
}

inline void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsRect(left, top, width, height));
}

} // namespace mokorin::ui
