/*
 * Tests the run-length packing of one 324-byte image block and its reverse. Hand-worked blocks pin
 * the exact bytes at the limits of runs and literals, and a large set of generated blocks is
 * compared with referencePack, a plain version of the same scan. The helper pack trims the fixed
 * buffer to the bytes used, and unpack checks that a stream is read to its end without error. In a
 * stream, a code c up to 127 is followed by c + 1 literal bytes, while a code from 128 up repeats
 * the next byte c - 125 times, which gives runs of 3 to 130.
 */
#include "data/image_packing.h"

#include "support/pet_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace mokorin;

namespace {

std::vector<std::uint8_t> pack(const ImageBlock& b) {
    PackBuffer buf;
    // PackImage fills the front of a fixed buffer and returns how much it used; what lies behind n
    // is not part of the stream.
    const std::size_t n = PackImage(b, buf);
    return {buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n)};
}

// The block is taken by value, so the caller's copy stays as it was and the filled one is
// returned. A failed check here is recorded but does not stop the calling test.
ImageBlock unpack(const std::vector<std::uint8_t>& s, ImageBlock start = {}) {
    const UnpackResult r = UnpackImage(s, static_cast<long>(s.size()), start);
    EXPECT_EQ(r.status, UnpackResult::Status::Ok);
    EXPECT_EQ(r.consumed, s.size());
    return start;
}

// A straightforward transcription of the greedy scan, step by step, used as
// the reference for generated blocks.
std::vector<std::uint8_t> referencePack(const ImageBlock& b) {
    std::vector<std::uint8_t> out;
    // seg is where the literal not yet written begins, and p is the byte being looked at.
    // Everything before seg is already in out.
    int seg = 0, p = 0;
    while (p < 324) {
        int r = 0;
        bool end = false;
        for (int q = p + 1;; ++q) {
            if (q == 324) {
                end = true;
                break;
            }
            if (b[q] != b[p])
                break;
            // r counts the bytes after p that equal it, so 129 means a run of 130, the longest
            // that one code can hold (129 + 126 = 255).
            if (++r == 129)
                break;
        }
        // A run needs three equal bytes. The pending literal must go out first to keep the bytes
        // in order, and seg then moves past the run. Two equal bytes stay in the literal.
        if (r >= 2) {
            if (p > seg) {
                out.push_back(static_cast<std::uint8_t>(p - seg - 1));
                out.insert(out.end(), b.begin() + seg, b.begin() + p);
            }
            out.push_back(static_cast<std::uint8_t>(r + 126));
            out.push_back(b[p]);
            p += r + 1;
            seg = p;
            continue;
        }
        const int len = p - seg + 1;
        if (len == 128 || end) {
            // A full literal stops right after p, even if the next byte is equal. At the end of
            // the block r is 0 or 1 here, and adding it takes in the last byte of a closing pair,
            // so stop becomes 324.
            const int stop = len == 128 ? p + 1 : p + 1 + r;
            out.push_back(static_cast<std::uint8_t>(stop - seg - 1));
            out.insert(out.end(), b.begin() + seg, b.begin() + stop);
            p = seg = stop;
        } else {
            ++p;
        }
    }
    return out;
}

} // namespace

TEST(PackImage, WorkedExamples) {
    ImageBlock zeros{};
    // 324 zeros split into 130 + 130 + 64, and 64 + 125 gives the last code, 189.
    EXPECT_EQ(pack(zeros), (std::vector<std::uint8_t>{255, 0, 255, 0, 189, 0}));

    ImageBlock twoEqual{};
    twoEqual[0] = 5, twoEqual[1] = 5, twoEqual[2] = 7;
    const auto s = pack(twoEqual);
    EXPECT_EQ((std::vector<std::uint8_t>(s.begin(), s.begin() + 4)),
              (std::vector<std::uint8_t>{2, 5, 5, 7}));

    ImageBlock frame0{};
    test::stampFrameHeader(frame0, 0);
    // Values 1 to 32 hold no repeats and no zeros, so the literal runs through byte 35 and the
    // zero run starts exactly at 36. The 288 zeros left are 130 + 130 + 28, and 28 + 125 is 153.
    for (int i = 0; i < 32; ++i)
        frame0[4 + i] = static_cast<std::uint8_t>(i + 1);
    const auto f = pack(frame0);
    EXPECT_EQ(f[0], 35);
    EXPECT_TRUE(std::equal(frame0.begin(), frame0.begin() + 36, f.begin() + 1));
    EXPECT_EQ((std::vector<std::uint8_t>(f.begin() + 37, f.end())),
              (std::vector<std::uint8_t>{255, 0, 255, 0, 153, 0})); // 288 zeros
}

TEST(PackImage, RunOf130EndingAtTheLastByte) {
    ImageBlock b{};
    // Bytes 0 to 193 alternate between 1 and 2, leaving exactly 130 zeros. The longest run and the
    // end of the block are reached together, and one code 255 must cover them.
    for (int i = 0; i < 194; ++i)
        b[i] = static_cast<std::uint8_t>(i % 2 + 1);
    const auto s = pack(b);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[s.size() - 2], 255);
    EXPECT_EQ(s.back(), 0);
    EXPECT_EQ(unpack(s), b);
}

TEST(PackImage, LiteralCompletedAt322IsFollowedByAOneByteLiteral) {
    ImageBlock b{};
    // 128 + 66 zeros... then an alternating literal of 128 bytes ending at 322.
    for (int i = 195; i <= 322; ++i)
        b[i] = static_cast<std::uint8_t>(i % 2 + 1);
    // At 322 the literal reaches 128 bytes while one equal byte is still to come. The full literal
    // closes first, so byte 323 gets a literal of its own, with code 0.
    b[323] = b[322];
    const auto s = pack(b);
    ASSERT_GE(s.size(), 131u);
    // Counted from the end: one code byte, 128 literal bytes and the final two-byte literal make
    // 131.
    EXPECT_EQ((std::vector<std::uint8_t>(s.end() - 131, s.end() - 129)),
              (std::vector<std::uint8_t>{127, b[195]}));
    EXPECT_EQ((std::vector<std::uint8_t>(s.end() - 2, s.end())),
              (std::vector<std::uint8_t>{0, b[323]}));
    EXPECT_EQ(unpack(s), b);
}

TEST(PackImage, MatchesTheGreedyScanAndRoundTripsOnGeneratedBlocks) {
    // The fixed seed yields the same blocks in every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    std::vector<ImageBlock> blocks;
    // Random bytes, sparse bits, and blocks built from runs of the awkward lengths.
    for (int i = 0; i < 300; ++i) {
        ImageBlock b{};
        for (auto& v : b)
            v = static_cast<std::uint8_t>(rng());
        blocks.push_back(b);
        for (auto& v : b)
            v = (rng() % 8 == 0) ? static_cast<std::uint8_t>(1u << (rng() % 8)) : 0;
        blocks.push_back(b);
    }
    // The lengths sit around the limits: 3 for the shortest run, 128 for a full literal, 130 for
    // the longest run and 260 for two of them.
    const int lengths[] = {1, 2, 3, 4, 127, 128, 129, 130, 131, 132, 259, 260, 261};
    for (int i = 0; i < 600; ++i) {
        ImageBlock b{};
        int pos = 0;
        std::uint8_t v = 0;
        while (pos < 324) {
            const int len = lengths[rng() % std::size(lengths)];
            // Stepping by 1 or 2 makes each stretch's value differ from the one before, even when
            // the byte wraps around.
            v = static_cast<std::uint8_t>(v + 1 + rng() % 2);
            for (int k = 0; k < len && pos < 324; ++k)
                b[pos++] = (rng() % 4 == 0) ? 0 : v;
        }
        blocks.push_back(b);
    }
    for (const ImageBlock& b : blocks) {
        const auto s = pack(b);
        ASSERT_EQ(s, referencePack(b));
        ASSERT_LE(s.size(), MaxPackedBytes);
        ASSERT_EQ(unpack(s), b);
    }
    // Without any run the block needs literals of 128, 128 and 68 bytes, so three code bytes come
    // on top of the 324.
    ImageBlock worst{};
    for (int i = 0; i < 324; ++i)
        worst[i] = static_cast<std::uint8_t>(i % 2);
    EXPECT_EQ(pack(worst).size(), 327u);
}

TEST(UnpackImage, StreamSemantics) {
    ImageBlock before{};
    before.fill(0xAA);

    // L = 0 reads nothing and leaves the block as it was.
    ImageBlock b = before;
    auto r = UnpackImage(std::vector<std::uint8_t>{255, 0}, 0, b);
    EXPECT_EQ(r.consumed, 0u);
    EXPECT_EQ(b, before);

    // A negative L (record length below 100) reads nothing either.
    r = UnpackImage(std::vector<std::uint8_t>{255, 0}, -100, b);
    EXPECT_EQ(r.consumed, 0u);

    // Positions the stream does not reach keep their contents.
    b = before;
    // 128 - 125 = 3, so bytes 0 to 2 become 7 and byte 3 keeps its fill.
    r = UnpackImage(std::vector<std::uint8_t>{128, 7}, 2, b);
    EXPECT_EQ(r.status, UnpackResult::Status::Ok);
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(b[3], 0xAA);

    // A literal that starts before L is read whole, beyond L.
    b = before;
    r = UnpackImage(std::vector<std::uint8_t>{3, 1, 2, 3, 4, 9}, 1, b);
    EXPECT_EQ(r.status, UnpackResult::Status::Ok);
    // One code byte and four literal bytes. L is compared only where a segment starts, so the 9
    // that follows is not read.
    EXPECT_EQ(r.consumed, 5u);
    EXPECT_EQ(b[3], 4);
}

TEST(UnpackImage, DamagedStreams) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        long len;
        UnpackResult::Status status;
    };
    // 130 + 130 + 64 ones fill the block to its last byte. With the stream {0, 9} added, a further
    // literal would land on byte 324, which is outside.
    std::vector<std::uint8_t> exact = {255, 1, 255, 1, 189, 1};
    std::vector<std::uint8_t> oneMore = exact;
    oneMore.insert(oneMore.end(), {0, 9});
    // The third case gives L as 10 for a 6-byte stream: the block is full, but the reader still
    // expects another segment and finds none, so it reports Truncated.
    const Case cases[] = {
        {"literal cut short", {5, 1, 2}, 6, UnpackResult::Status::Truncated},
        {"run without its byte", {200}, 2, UnpackResult::Status::Truncated},
        {"stream shorter than L", exact, 10, UnpackResult::Status::Truncated},
        {"exactly 324 bytes", exact, 6, UnpackResult::Status::Ok},
        {"one byte past the block", oneMore, 8, UnpackResult::Status::Overflow},
        {"run past the block", {255, 1, 255, 1, 255, 1}, 6, UnpackResult::Status::Overflow},
    };
    for (const Case& c : cases) {
        ImageBlock b{};
        EXPECT_EQ(UnpackImage(c.stream, c.len, b).status, c.status) << c.what;
    }
}
