#pragma once
// Run-length packing of a pet's 324-byte image block.
//
// Stream: segments opened by a control byte c. c <= 127: a literal of c + 1
// bytes follows. c >= 128: one byte v follows, repeated c - 125 times.

#include "data/pet_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace mokorin {

inline constexpr std::size_t MaxPackedBytes = 327; // 128 + 128 + 68 literals, plus 3 controls

// Big enough for any stream PackImage produces, with the historical slack.
using PackBuffer = std::array<std::uint8_t, 401>;

// Greedy scan: runs of 3 to 130 equal bytes become run segments, everything
// else literals of at most 128 bytes. Returns the stream length (PackLen).
std::size_t PackImage(std::span<const std::uint8_t, ImageBytes> block, PackBuffer& out);

struct UnpackResult {
    enum class Status { Ok, Truncated, Overflow };
    Status status = Status::Ok;
    std::size_t consumed = 0; // stream bytes read, control bytes included
};

// Reads segments from `in` while fewer than `streamLen` bytes have been
// consumed, writing from byte 0 of `block` upward; positions the stream does
// not reach keep their contents. A segment that starts before streamLen is
// read whole even if it ends after it. Truncated: `in` ends inside a segment.
// Overflow: the stream would write past byte 323. In both cases `block` is
// unchanged beyond the segments already complete; callers discard it.
UnpackResult UnpackImage(std::span<const std::uint8_t> in, long streamLen,
                         std::span<std::uint8_t, ImageBytes> block);

} // namespace mokorin
