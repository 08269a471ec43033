#pragma once
// Frames drawn in text for the drawing tests: 16 rows of 16 characters,
// '#' black.

#include "frames/frame_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mokorin::test {

using Art = std::vector<std::string>;

inline FrameData frameFrom(const Art& art) {
    FrameData f{};
    stampHeader(f);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            setFrameDot(f, x, y, art[std::size_t(y)][std::size_t(x)] == '#');
        }
    }
    return f;
}

inline std::string text(const FrameData& f) {
    std::string s;
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            s += frameDot(f, x, y) ? '#' : '.';
        }
        s += '\n';
    }
    return s;
}

inline std::string text(const Art& art) {
    std::string s;
    for (const std::string& row : art) {
        s += row + '\n';
    }
    return s;
}

inline Art blank() {
    return Art(16, std::string(16, '.'));
}

// `rows` drawn from the top-left corner of a blank frame.
inline Art corner(const std::vector<std::string>& rows) {
    Art art = blank();
    for (std::size_t y = 0; y < rows.size(); ++y) {
        art[y].replace(0, rows[y].size(), rows[y]);
    }
    return art;
}

// `f` shows `art` and keeps the header it had: 16, 0, 16, 0.
inline void expectDrawn(const FrameData& f, const Art& art, const std::string& what) {
    EXPECT_EQ(text(f), text(art)) << what;
    EXPECT_EQ(f[0], 16) << what << ": the header stays";
    EXPECT_EQ(f[2], 16) << what << ": the header stays";
}

} // namespace mokorin::test
