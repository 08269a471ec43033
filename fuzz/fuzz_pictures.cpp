// Reads arbitrary bytes as a raw picture and as a bitmap file, and hands an
// accepted bitmap on to the image reader.
// Raw: accepted exactly when the file holds every band its header announces;
// the grid holds the first two bands' bytes of the first 16 columns and
// nothing else, whether the reader gets the whole file or only what the
// editor reads of it.
// Bitmap: the ranges a run-length picture leaves unpainted are in order,
// apart and inside the picture; the reader's image has the checked size.
// Readers get exactly the bytes they may read (a raw picture's through a
// copy of that many), so that AddressSanitizer stops a read past them.

#include "frames/bmp_check.h"
#include "frames/picture_loader.h"
#include "frames/raw_picture.h"
#include "fuzz/fuzz_checks.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

using namespace mokorin;
using mokorin::fuzz::check;

namespace {

// The image reader complains about odd palettes on every other input.
const auto quietReader =
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

// A run-length bitmap of a few dozen bytes may announce 2^28 pixels; the
// image reader then spends seconds filling them in, which tells the fuzzer
// nothing new.
constexpr std::uint64_t MaxReaderPixels = std::uint64_t{1} << 16;

std::optional<RawPictureGrid> decodeRaw(const std::uint8_t* data, std::size_t n,
                                        std::uint64_t fileSize) {
    const std::vector<std::uint8_t> bytes(data, data + n);
    return decodeRawPicture(bytes, fileSize);
}

bool sameGrid(const std::optional<RawPictureGrid>& a, const std::optional<RawPictureGrid>& b) {
    if (!a || !b)
        return !a && !b;
    return a->columns == b->columns && a->covered == b->covered;
}

void checkRaw(const std::uint8_t* data, std::size_t size) {
    const auto grid = decodeRaw(data, size, size);
    if (size < RawHeaderBytes || data[1] >= 128 || data[3] >= 128) {
        check(!grid);
        return;
    }
    const std::uint64_t width = data[0] | (data[1] << 8), height = data[2] | (data[3] << 8);
    const std::uint64_t bands = (height + 7) / 8;
    const std::uint64_t need = RawHeaderBytes + width * bands;
    check(grid.has_value() == (size >= need));
    // One byte fewer than the file's real size is a file cut short.
    check(sameGrid(decodeRaw(data, size, size - 1), size - 1 >= need ? grid : std::nullopt));
    // What the editor reads: the header and the first two bands.
    const std::uint64_t read = RawHeaderBytes + width * std::min<std::uint64_t>(bands, 2);
    const auto given = static_cast<std::size_t>(std::min<std::uint64_t>(read, size));
    check(sameGrid(decodeRaw(data, given, size), grid));

    // The grid: the first two bands of the first 16 columns, nothing else.
    const std::uint64_t columns = std::min<std::uint64_t>(width, 16);
    const std::uint64_t shown = std::min<std::uint64_t>(bands, 2);
    const std::uint64_t last = shown == 0 || columns == 0
                                   ? RawHeaderBytes
                                   : RawHeaderBytes + width * (shown - 1) + columns;
    if (size < last)
        return;
    RawPictureGrid expected;
    for (std::uint64_t x = 0; x < columns; ++x) {
        for (std::uint64_t b = 0; b < shown; ++b) {
            const unsigned byte = data[RawHeaderBytes + width * b + x];
            expected.columns[x] |= static_cast<std::uint16_t>(byte << (8 * b));
            expected.covered[x] |= static_cast<std::uint16_t>(0xFF << (8 * b));
        }
    }
    check(!grid || sameGrid(grid, expected));
    // A caller that claims the whole file but passes fewer bytes than the
    // grid needs is refused, without a read past what it passed.
    check(sameGrid(decodeRaw(data, last, need), expected));
    if (last > RawHeaderBytes)
        check(!decodeRaw(data, last - 1, need));
}

void checkBitmap(const std::uint8_t* data, std::size_t size) {
    const auto layout = checkBmp(std::span(data, size));
    if (!layout)
        return;
    const std::uint64_t pixels = std::uint64_t{layout->width} * layout->height;
    check(pixels > 0);
    std::uint64_t end = 0;
    for (const auto& [from, to] : layout->unpainted) {
        check(from >= end && from < to && to <= pixels);
        end = to;
    }

    if (pixels > MaxReaderPixels)
        return;
    const auto image = decodePicture(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (image) {
        check(image->width() == static_cast<int>(layout->width) &&
              image->height() == static_cast<int>(layout->height));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkRaw(data, size);
    checkBitmap(data, size);
    return 0;
}
