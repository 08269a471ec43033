#include "data/image_packing.h"

#include <cstring>

namespace mokorin {

namespace {
constexpr int MaxLiteral = 128;
constexpr int MaxRunFollowers = 129; // a run is v plus at most 129 equal bytes
} // namespace

std::size_t PackImage(std::span<const std::uint8_t, ImageBytes> block, PackBuffer& out) {
    const std::uint8_t* b = block.data();
    std::uint8_t* o = out.data();
    int segStart = 0; // first byte not yet written: the pending literal starts here
    int p = 0;

    auto flushLiteral = [&](int end) { // writes bytes segStart .. end-1
        const int n = end - segStart;
        if (n > 0) {
            *o++ = static_cast<std::uint8_t>(n - 1);
            std::memcpy(o, b + segStart, static_cast<std::size_t>(n));
            o += n;
        }
        segStart = end;
    };

    while (p < ImageBytes) {
        const std::uint8_t v = b[p];
        const int limit = (ImageBytes - 1 - p < MaxRunFollowers) ? ImageBytes - 1 - p : MaxRunFollowers;
        int r = 0;
        while (r < limit && b[p + 1 + r] == v) {
            ++r;
        }
        // The end of the block was reached when the scan stopped at position 324.
        const bool atEnd = (r == ImageBytes - 1 - p);

        if (r >= 2) {
            flushLiteral(p);
            *o++ = static_cast<std::uint8_t>(r + 126);
            *o++ = v;
            p += r + 1;
            segStart = p;
        } else if (p + 1 - segStart == MaxLiteral) {
            flushLiteral(p + 1);
            ++p;
        } else if (atEnd) {
            flushLiteral(p + 1 + r);
            p += r + 1;
        } else {
            ++p;
        }
    }
    return static_cast<std::size_t>(o - out.data());
}

UnpackResult UnpackImage(std::span<const std::uint8_t> in, long streamLen,
                         std::span<std::uint8_t, ImageBytes> block) {
    UnpackResult result;
    std::size_t n = 0; // consumed
    std::size_t o = 0; // output position
    const std::size_t avail = in.size();
    while (static_cast<long>(n) < streamLen) {
        if (n >= avail) {
            result.status = UnpackResult::Status::Truncated;
            break;
        }
        const std::uint8_t c = in[n];
        if (c <= 127) {
            const std::size_t len = std::size_t{c} + 1;
            if (avail - n - 1 < len) {
                result.status = UnpackResult::Status::Truncated;
                break;
            }
            if (o + len > ImageBytes) {
                result.status = UnpackResult::Status::Overflow;
                break;
            }
            std::memcpy(block.data() + o, in.data() + n + 1, len);
            o += len;
            n += len + 1;
        } else {
            if (avail - n < 2) {
                result.status = UnpackResult::Status::Truncated;
                break;
            }
            const std::size_t len = std::size_t{c} - 125;
            if (o + len > ImageBytes) {
                result.status = UnpackResult::Status::Overflow;
                break;
            }
            std::memset(block.data() + o, in[n + 1], len);
            o += len;
            n += 2;
        }
    }
    result.consumed = n;
    return result;
}

} // namespace mokorin
