#include "data/image_packing.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mokorin {

namespace {
constexpr int MaxLiteral = 128;
constexpr int MaxRun = 130;

// Bytes are moved in fixed 16-byte pieces: GCC turns a memcpy or memset of
// variable length (or of a few hundred bytes) into a string instruction that
// costs more to start than a whole short segment.
constexpr std::size_t Chunk = 16;

inline void copyChunk(std::uint8_t* d, const std::uint8_t* s) {
    std::memcpy(d, s, Chunk);
}
inline void fillChunk(std::uint8_t* d, std::uint8_t v) {
    std::memset(d, v, Chunk);
}

// Exactly n bytes, touching nothing outside them.
inline void copyExact(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= Chunk) {
        for (std::size_t k = 0; k + Chunk < n; k += Chunk)
            copyChunk(d + k, s + k);
        copyChunk(d + n - Chunk, s + n - Chunk); // overlaps the piece before
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        for (std::size_t k = 0; k < n; ++k)
            d[k] = s[k];
    }
}

template <int N> inline void copyChunks(std::uint8_t* d, const std::uint8_t* s) {
    for (int k = 0; k < N; ++k)
        copyChunk(d + k * Chunk, s + k * Chunk);
}
template <int N> inline void fillChunks(std::uint8_t* d, std::uint8_t v) {
    for (int k = 0; k < N; ++k)
        fillChunk(d + k * Chunk, v);
}

constexpr int MaskWords = (ImageBytes + 63) / 64;
using BitMask = std::array<std::uint64_t, MaskWords + 1>; // one spare zero word

// Bit i set when b[i] == b[i + 1] (i <= 322).
BitMask equalNeighbours(const std::uint8_t* b) {
    BitMask same{};
    int i = 0;
#if defined(__SSE2__)
    // Four 16-byte compares fill a word.
    for (; i + 64 < ImageBytes; i += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 64; k += static_cast<int>(Chunk)) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + k));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + k + 1));
            const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
            word |= std::uint64_t{bits} << k;
        }
        same[i >> 6] = word;
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        // Eight positions per step: a byte of x ^ y is zero where neighbours are equal.
        constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
        for (; i + 8 < ImageBytes; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, b + i, 8);
            std::memcpy(&y, b + i + 1, 8);
            const std::uint64_t t = x ^ y;
            const std::uint64_t zero = ~(((t & Low7) + Low7) | t | Low7); // high bit per zero byte
            const std::uint64_t bits = ((zero >> 7) * 0x0102040810204080ULL) >> 56;
            same[i >> 6] |= bits << (i & 63);
        }
    }
#endif
    for (; i + 1 < ImageBytes; ++i) {
        same[i >> 6] |= std::uint64_t{b[i] == b[i + 1]} << (i & 63);
    }
    return same;
}

// Steps through the set bits of a BitMask in order.
class BitCursor {
  public:
    explicit BitCursor(const BitMask& m) : word_(m.data()), cur_(m[0]) {}
    std::size_t next() { // position of the next set bit: the caller knows there is one
        while (cur_ == 0) {
            cur_ = *++word_;
            base_ += 64;
        }
        const std::size_t i = base_ + static_cast<std::size_t>(std::countr_zero(cur_));
        cur_ &= cur_ - 1;
        return i;
    }

  private:
    const std::uint64_t* word_;
    std::size_t base_ = 0;
    std::uint64_t cur_;
};
} // namespace

// Same output as the byte-by-byte greedy scan. That scan opens a run at the
// first byte of every stretch of three or more equal bytes (cut into runs of
// at most 130; a leftover of one or two bytes starts the next literal) and
// sends the bytes between runs as literals of at most 128. Finding the
// stretches in bit masks makes the work per segment rather than per byte.
std::size_t PackImage(std::span<const std::uint8_t, ImageBytes> block, PackBuffer& out) {
    const std::uint8_t* b = block.data();
    std::uint8_t* o = out.data();

    // Bit i set at the first and at the last byte of every stretch of three
    // or more equal bytes; the two never coincide, so they alternate.
    const BitMask same = equalNeighbours(b);
    BitMask edges{};
    for (int w = 0; w < MaskWords; ++w) {
        const std::uint64_t before = w > 0 ? same[w - 1] : 0;
        const std::uint64_t prev1 = (same[w] << 1) | (before >> 63); // bit i: same[i - 1]
        const std::uint64_t prev2 = (same[w] << 2) | (before >> 62); // bit i: same[i - 2]
        const std::uint64_t next1 = (same[w] >> 1) | (same[w + 1] << 63);
        const std::uint64_t first = same[w] & next1 & ~prev1;
        const std::uint64_t last = prev1 & prev2 & ~same[w];
        edges[w] = first | last;
    }
    edges[ImageBytes >> 6] |= std::uint64_t{1} << (ImageBytes & 63); // a last stop at the end

    auto literal = [&](const std::uint8_t* from, std::ptrdiff_t n) {
        *o++ = static_cast<std::uint8_t>(n - 1);
        copyExact(o, from, static_cast<std::size_t>(n));
        o += n;
    };
    auto run = [&](std::ptrdiff_t n, std::uint8_t v) {
        *o++ = static_cast<std::uint8_t>(n + 125);
        *o++ = v;
    };

    const std::uint8_t* const blockEnd = b + ImageBytes;
    constexpr std::ptrdiff_t Short = 2 * Chunk;
    BitCursor cursor(edges);
    const std::uint8_t* seg = b; // first byte not yet written
    for (;;) {
        const std::uint8_t* const q = b + cursor.next();
        const std::ptrdiff_t n = q - seg;
        if (n <= Short && blockEnd - seg >= Short) {
            // A short literal goes out as two whole chunks: PackBuffer has room
            // past any stream. An empty one is written too, but o stays put.
            *o = static_cast<std::uint8_t>(n - 1);
            copyChunks<2>(o + 1, seg);
            o += n + (n != 0);
        } else {
            for (; q - seg >= MaxLiteral; seg += MaxLiteral) {
                literal(seg, MaxLiteral);
            }
            if (q > seg) {
                literal(seg, q - seg);
            }
        }
        if (q == blockEnd)
            break;
        const std::uint8_t* const end = b + cursor.next() + 1;
        if (end - q <= MaxRun) {
            run(end - q, *q);
            seg = end;
        } else { // runs of 130; a leftover of one or two bytes opens the next literal
            seg = q;
            for (; end - seg > MaxRun; seg += MaxRun) {
                run(MaxRun, *q);
            }
            if (end - seg >= 3) {
                run(end - seg, *q);
                seg = end;
            }
        }
    }
    return static_cast<std::size_t>(o - out.data());
}

UnpackResult UnpackImage(std::span<const std::uint8_t> in, long streamLen,
                         std::span<std::uint8_t, ImageBytes> block) {
    UnpackResult result;
    if (streamLen <= 0)
        return result;

    // Segments are moved as whole chunks, two for a short one and enough for
    // the longest otherwise, so that no segment costs a loop over its length.
    // Both sides get room for that: the output is built in scratch, of which
    // only the bytes decoded reach `block`, and the input is read in place
    // when more of it follows (inside a file), else from a padded copy. A
    // segment starts at most 648 bytes in (each writes at least half as many
    // bytes as it reads, and 324 ends the block), so no more than that and a
    // longest literal is ever looked at.
    constexpr std::size_t Reach = 2 * ImageBytes + 1 + MaxLiteral;
    constexpr std::size_t Pad = 9 * Chunk; // a longest run, rounded up to chunks
    alignas(16) std::uint8_t scratch[ImageBytes + Pad];
    alignas(16) std::uint8_t copy[Reach + Pad];
    const std::size_t avail =
        std::min({in.size(), Reach, static_cast<std::size_t>(streamLen) + MaxLiteral});
    const std::uint8_t* src = in.data();
    if (in.size() - avail < Pad) {
        copyExact(copy, in.data(), avail);
        src = copy;
    }

    const std::uint8_t* p = src;
    const std::uint8_t* const end = src + avail;
    const std::uint8_t* const stop = src + std::min(avail, static_cast<std::size_t>(streamLen));
    std::uint8_t* d = scratch;
    std::uint8_t* const full = scratch + ImageBytes;
    while (p < stop) {
        const std::uint8_t c = *p;
        if (c <= 127) {
            const std::size_t len = std::size_t{c} + 1;
            if (static_cast<std::size_t>(end - p) <= len) {
                result.status = UnpackResult::Status::Truncated;
                break;
            }
            if (static_cast<std::size_t>(full - d) < len) {
                result.status = UnpackResult::Status::Overflow;
                break;
            }
            if (len <= 2 * Chunk) {
                copyChunks<2>(d, p + 1);
            } else {
                copyChunks<MaxLiteral / Chunk>(d, p + 1);
            }
            d += len;
            p += len + 1;
        } else {
            if (end - p < 2) {
                result.status = UnpackResult::Status::Truncated;
                break;
            }
            const std::size_t len = std::size_t{c} - 125;
            if (static_cast<std::size_t>(full - d) < len) {
                result.status = UnpackResult::Status::Overflow;
                break;
            }
            if (len <= 2 * Chunk) {
                fillChunks<2>(d, p[1]);
            } else {
                fillChunks<(MaxRun + Chunk - 1) / Chunk>(d, p[1]);
            }
            d += len;
            p += 2;
        }
    }
    result.consumed = static_cast<std::size_t>(p - src);
    // The loop also stops when the input ends before streamLen.
    if (p == end && static_cast<long>(result.consumed) < streamLen) {
        result.status = UnpackResult::Status::Truncated;
    }
    copyExact(block.data(), scratch, static_cast<std::size_t>(d - scratch));
    return result;
}

} // namespace mokorin
