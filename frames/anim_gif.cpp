/*
 * Draws a pet's two-phase preview animation as an endlessly looping, two-colour GIF.
 * encodeAnimationGif takes the canvas size from animationGifSize, opens a giflib encoder that
 * writes through appendToArray into a byte array, and puts out the header, the loop extension and
 * one full picture per phase drawn by drawSet. The order of the giflib calls is the order of the
 * blocks in the file. saveAnimationGif encodes in memory first and only then writes to disk.
 */
#include "frames/anim_gif.h"

#include "data/frame_pixels.h"
#include "frames/anim_phases.h"
#include "io/file_io.h"

#include <gif_lib.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

namespace mokorin {

namespace {

// These are palette indexes, so they must match the order of the colours array in
// encodeAnimationGif.
constexpr GifPixelType White = 0;
constexpr GifPixelType Black = 1;
constexpr int CellPitch = FrameSide + AnimCellGap; // in frame points

// giflib's error code as an Error; giflib's own words for the detail.
Error gifError(int code) {
    // GifErrorString gives null for a code it does not know; the bare number is then used as the
    // detail.
    const char* words = GifErrorString(code);
    return Error{.kind = ErrorKind::EncodeFailed,
                 .value = code,
                 .detail = words ? words : "giflib error " + std::to_string(code)};
}

// giflib's output callback. UserData is the pointer given to EGifOpen, and returning the full
// length tells giflib that the write succeeded.
int appendToArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Closes an encoder abandoned after an error; a finished one is closed by
// hand, where its result counts.
struct GifAbandon {
    void operator()(GifFileType* gif) const {
        // The error that led here is already being returned, so the one from closing is dropped.
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

// One frame of the picture: every cell shown drawn from its slot of `set`.
void drawSet(const ImageBlock& image, int set, int scale, int onlyCell, int width,
             std::vector<GifPixelType>& pixels) {
    // The buffer is reused for both sets, so the previous picture has to be wiped first.
    std::fill(pixels.begin(), pixels.end(), White);
    const int first = onlyCell == AllPreviewCells ? 0 : onlyCell;
    const int last = onlyCell == AllPreviewCells ? PreviewCells - 1 : onlyCell;
    for (int cell = first; cell <= last; ++cell) {
        const int slot =
            AnimPhaseSlots[static_cast<std::size_t>(set)][static_cast<std::size_t>(cell)];
        // Counted from the first cell drawn, so a cell shown alone starts at the left edge.
        const int left = (cell - first) * CellPitch * scale;
        for (int y = 0; y < FrameSide; ++y) {
            for (int x = 0; x < FrameSide; ++x) {
                if (!framePixel(image, slot, x, y)) {
                    continue;
                }
                // Each black point becomes a square of scale by scale pixels. At scale 3, point x
                // 2, y 1 of the first cell fills columns 6 to 8 of rows 3 to 5.
                for (int dy = 0; dy < scale; ++dy) {
                    const int at = (y * scale + dy) * width + left + x * scale;
                    std::fill_n(pixels.begin() + at, scale, Black);
                }
            }
        }
    }
}

} // namespace

QSize animationGifSize(int scale, int onlyCell) {
    // CellPitch counts a gap after every cell, and the one after the last is taken off again.
    const int points =
        onlyCell == AllPreviewCells ? PreviewCells * CellPitch - AnimCellGap : FrameSide;
    return {points * scale, FrameSide * scale};
}

Result<QByteArray> encodeAnimationGif(const ImageBlock& image, int scale, int onlyCell) {
    assert(scale >= 1 && scale <= MaxAnimScale);
    assert(onlyCell == AllPreviewCells || (onlyCell >= 0 && onlyCell < PreviewCells));
    // The same limits as the asserts, which vanish in builds with NDEBUG; there a bad argument
    // gets an error instead.
    if (scale < 1 || scale > MaxAnimScale || onlyCell < AllPreviewCells ||
        onlyCell >= PreviewCells) {
        return Error{.kind = ErrorKind::EncodeFailed, .value = scale, .limit = MaxAnimScale};
    }
    const QSize size = animationGifSize(scale, onlyCell);
    // Declared before the encoder so that it outlives it: closing an abandoned encoder can still
    // write into this array.
    QByteArray bytes;
    int code = 0;
    std::unique_ptr<GifFileType, GifAbandon> gif(EGifOpen(&bytes, appendToArray, &code));
    if (!gif) {
        return gifError(code);
    }
    // Extensions (the delay, the loop) need GIF89a.
    EGifSetGifVersion(gif.get(), true);
    const GifColorType colours[] = {{255, 255, 255}, {0, 0, 0}}; // White, Black
    // giflib wants a power of two as the number of colours. The screen descriptor takes its own
    // copy, so this map is still freed here.
    const std::unique_ptr<ColorMapObject, ColorMapFree> palette(GifMakeMapObject(2, colours));
    if (!palette) {
        return gifError(E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    if (EGifPutScreenDesc(gif.get(), size.width(), size.height(), 1, White, palette.get()) ==
        GIF_ERROR) {
        return gifError(gif->Error);
    }
    // Loop for ever: NETSCAPE2.0 with a count of 0.
    const GifByteType loop[] = {1, 0, 0};
    // 11 is the length of the identifier and version code together. In the data block, the first
    // byte is the sub-block's id and the other two are the loop count.
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), static_cast<int>(sizeof loop), loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR) {
        return gifError(gif->Error);
    }
    GraphicsControlBlock control{};
    // Each picture is opaque and covers the whole canvas, so nothing has to be cleared between
    // them.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // Integer division drops the rest: 255 ms would become 25 hundredths.
    control.DelayTime = AnimFrameDelayMs / 10; // hundredths of a second
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const auto controlLength = static_cast<int>(EGifGCBToExtension(&control, controlBytes));

    std::vector<GifPixelType> pixels(static_cast<std::size_t>(size.width() * size.height()));
    // The preview's first tick shows set 1.
    for (const int set : {1, 0}) {
        drawSet(image, set, scale, onlyCell, size.width(), pixels);
        // A graphics control block applies only to the image after it, so it is written again for
        // each. The null colour map makes the image use the global palette.
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, controlLength, controlBytes) ==
                GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, size.width(), size.height(), false, nullptr) ==
                GIF_ERROR ||
            EGifPutLine(gif.get(), pixels.data(), static_cast<int>(pixels.size())) == GIF_ERROR) {
            return gifError(gif->Error);
        }
    }
    // Closing writes the trailer and frees the encoder, whatever it answers.
    if (EGifCloseFile(gif.release(), &code) == GIF_ERROR) {
        return gifError(code);
    }
    return bytes;
}

Result<void> saveAnimationGif(const QString& path, const ImageBlock& image, int scale,
                              int onlyCell) {
    const Result<QByteArray> bytes = encodeAnimationGif(image, scale, onlyCell);
    // A failed encoding returns before the file at path is touched.
    if (!bytes) {
        return bytes.error();
    }
    return saveFileAtomically(path, *bytes);
}

} // namespace mokorin
