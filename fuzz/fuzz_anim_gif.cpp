// Random bytes as a pet's image block, a scale and a cell, through the GIF
// writer and back through giflib's reader: the picture has the announced
// size, two frames (set 1, then set 0) of a second each, loops for ever, and
// shows exactly the pet's dots, each a scale-sized square, on white.

#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "frames/anim_gif.h"
#include "frames/anim_phases.h"
#include "fuzz/fuzz_checks.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace mokorin;
using mokorin::fuzz::check;

namespace {

// A read position in a byte array that is pointed at, not owned, so the array must outlive the
// giflib handle that reads through it.
struct Reader {
    const QByteArray* bytes;
    qsizetype at = 0;
};

int readFromArray(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // at never passes the array's size, so n falls to 0 at the end and is never negative. giflib
    // takes a count shorter than it asked for as a failed read.
    const auto n = static_cast<int>(std::min<qsizetype>(length, r->bytes->size() - r->at));
    std::memcpy(out, r->bytes->constData() + r->at, static_cast<std::size_t>(n));
    r->at += n;
    return n;
}

bool loopsForEver(const ExtensionBlock* blocks, int count) {
    // giflib keeps the data that follows the application identifier as a separate continuation
    // block, hence the look at i + 1. Its three bytes are the sub-block number 1 and a 16-bit
    // little-endian repeat count, where 0 means without end.
    for (int i = 0; i + 1 < count; ++i) {
        if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
            std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0) {
            const ExtensionBlock& sub = blocks[i + 1];
            return sub.Function == CONTINUE_EXT_FUNC_CODE && sub.ByteCount == 3 &&
                   sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // Scales past 3 only make the pictures slower to check.
    const int scale = 1 + data[0] % 3;
    // The remainder runs from 0 to PreviewCells, so the result runs from -1 to PreviewCells - 1.
    const int onlyCell = data[1] % (PreviewCells + 1) - 1;
    ImageBlock image{};
    // The first two bytes are already spent on the scale and the cell. A short input leaves the
    // rest of the block zero, and bytes past ImageBytes are ignored.
    std::memcpy(image.data(), data + 2, std::min<std::size_t>(size - 2, ImageBytes));

    const Result<QByteArray> gifBytes = encodeAnimationGif(image, scale, onlyCell);
    check(gifBytes.ok());

    Reader reader{&*gifBytes};
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, readFromArray, &code);
    check(gif != nullptr);
    // SavedImages and ImageCount are filled only once the whole file has been read, so this comes
    // before the checks on them.
    check(DGifSlurp(gif) == GIF_OK);
    const QSize size2 = animationGifSize(scale, onlyCell);
    check(gif->SWidth == size2.width() && gif->SHeight == size2.height());
    check(gif->ImageCount == 2);
    // giflib attaches extension blocks to the image that follows them and puts those after the
    // last image in the file's own list, so both places are searched.
    check(loopsForEver(gif->SavedImages[0].ExtensionBlocks,
                       gif->SavedImages[0].ExtensionBlockCount) ||
          loopsForEver(gif->ExtensionBlocks, gif->ExtensionBlockCount));
    const ColorMapObject* palette = gif->SColorMap;
    check(palette != nullptr && palette->ColorCount == 2);

    const int first = onlyCell == AllPreviewCells ? 0 : onlyCell;
    const int cells = onlyCell == AllPreviewCells ? PreviewCells : 1;
    const int pitch = (FrameSide + AnimCellGap) * scale;
    for (int i = 0; i < 2; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        const int set = i == 0 ? 1 : 0;
        GraphicsControlBlock control{};
        check(DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK);
        // GIF delays count hundredths of a second, so 1000 ms is stored as 100.
        check(control.DelayTime == AnimFrameDelayMs / 10);
        check(frame.ImageDesc.Left == 0 && frame.ImageDesc.Top == 0 &&
              frame.ImageDesc.Width == gif->SWidth && frame.ImageDesc.Height == gif->SHeight);
        // A picture's own colour table, where it has one, takes the place of the shared one.
        const ColorMapObject* colours =
            frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : palette;
        for (int y = 0; y < gif->SHeight; ++y) {
            for (int x = 0; x < gif->SWidth; ++x) {
                // Division undoes the scaling: at scale 3, 10 pixels into a cell is dot column 3.
                // A px of FrameSide or more lies in the gap between cells and must be white.
                const int cell = x / pitch;
                const int px = (x % pitch) / scale;
                bool black = false;
                if (px < FrameSide) {
                    const int slot = AnimPhaseSlots[static_cast<std::size_t>(set)]
                                                   [static_cast<std::size_t>(first + cell)];
                    black = framePixel(image, slot, px, y / scale);
                }
                check(cell < cells);
                // Comparing colours instead of raster values leaves the writer free to put its two
                // palette entries in either order.
                const GifColorType c = colours->Colors[frame.RasterBits[y * gif->SWidth + x]];
                const int level = black ? 0 : 255;
                check(c.Red == level && c.Green == level && c.Blue == level);
            }
        }
    }
    DGifCloseFile(gif, &code);
    return 0;
}
