#pragma once
// Contact sheets as pictures without the layout text they carry.

#include <QImage>

#include <algorithm>

namespace mokorin::test {

// The same pixels, without the PNG text that records the sheet's layout.
inline QImage withoutText(const QImage& sheet) {
    QImage plain(sheet.size(), sheet.format());
    for (int y = 0; y < sheet.height(); ++y) {
        std::copy_n(sheet.constScanLine(y), sheet.bytesPerLine(), plain.scanLine(y));
    }
    return plain;
}

} // namespace mokorin::test
