// Arbitrary bytes as the parts of X11 selection data sent in parts: a limit,
// then parts each led by its length byte. The parts put together are exactly
// the parts before the first empty one when those fit the limit, whatever
// follows, and the data is given up as too large exactly when they do not.

#include "fuzz/fuzz_checks.h"
#include "ui/toolkit/selection_parts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace mokorin::ui;
using mokorin::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t maxBytes = data[0];
    SelectionParts parts(maxBytes);
    std::string expected;
    bool ended = false, over = false;
    std::size_t at = 1;
    while (at < size) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        const std::string_view part(reinterpret_cast<const char*>(data) + at + 1, n);
        at += 1 + n;
        const SelectionParts::Step step = parts.add(part);
        if (ended) {
            check(step == SelectionParts::Step::Done && parts.whole() == expected);
            continue;
        }
        if (over) {
            check(step == SelectionParts::Step::TooLarge);
            continue;
        }
        if (part.empty()) {
            check(step == SelectionParts::Step::Done);
            check(parts.whole() == expected);
            ended = true;
            continue;
        }
        expected += part;
        if (expected.size() > maxBytes) {
            check(step == SelectionParts::Step::TooLarge);
            over = true;
        } else {
            check(step == SelectionParts::Step::More && parts.whole() == expected);
        }
    }
    if (ended)
        check(parts.take() == expected);
    return 0;
}
