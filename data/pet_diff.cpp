/*
 * Builds a report of what changed between two tables, for the pets that both hold. A pet with
 * equal bytes is skipped; otherwise its changes are gathered in three passes, over the named
 * fields, the unnamed bytes and the frames. The two counts are recorded as well, so that
 * TableDiff::same is false when a table only grew or shrank.
 */
#include "data/pet_diff.h"

#include "data/frame_pixels.h"

#include <algorithm>

namespace mokorin {

TableDiff diffTables(const PetTable& before, const PetTable& after) {
    TableDiff diff{before.PetCount, after.PetCount, {}};
    const int both = std::min<int>(before.PetCount, after.PetCount);
    for (int pet = 1; pet <= both; ++pet) {
        const auto row = static_cast<std::size_t>(pet);
        const ParamBlock& a = before.PetParam[row];
        const ParamBlock& b = after.PetParam[row];
        const ImageBlock& ia = before.PetImage[row];
        const ImageBlock& ib = after.PetImage[row];
        // Whole blocks are compared, RecLen and PetNo included, unlike in samePet.
        if (a == b && ia == ib) {
            continue;
        }
        PetDiff d{pet, {}, {}, {}};
        for (const FieldSite& site : fieldSites()) {
            const int x = fieldValue(before, pet, site);
            const int y = fieldValue(after, pet, site);
            if (x != y) {
                d.fields.push_back({&site, x, y});
            }
        }
        for (int i = 0; i < ParamBytes; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // A named byte is left to the field pass above.
            if (a[at] != b[at] && !namedByte(i)) {
                d.bytes.push_back({i, a[at], b[at]});
            }
        }
        for (int slot = 0; slot < FrameCount; ++slot) {
            const auto first = frameOffset(slot);
            const auto pixels = first + FrameHeaderBytes;
            const auto end = frameOffset(slot + 1);
            // This test spans the frame with its header; the one inside starts past the header.
            if (!std::equal(ia.begin() + first, ia.begin() + end, ib.begin() + first)) {
                d.frames.push_back({slot, !std::equal(ia.begin() + pixels, ia.begin() + end,
                                                      ib.begin() + pixels)});
            }
        }
        diff.pets.push_back(std::move(d));
    }
    return diff;
}

} // namespace mokorin
