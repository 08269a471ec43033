#pragma once
// The one notice the document sends: what changed, for which pet. Views
// look at the kinds they show and let the rest pass.

#include <cstdint>

namespace mokorin {

struct DocumentChange {
    enum Kind : std::uint8_t {
        Params = 1,      // bytes first..last of pet's parameter block
        Frames = 2,      // the frames of pet in `frameSlots`
        Count = 4,       // the pet count (also sent when a count was accepted unchanged)
        Table = 8,       // a whole new table: an open, 新規作成, a restore
        CurrentPet = 16, // pet became current (with Params when its PetNo was written)
        Modified = 32,   // the modified state became `modified`
        Draft = 64,      // a drawing not handed over was kept or dropped
    };

    std::uint8_t kinds = 0;
    int pet = 0;
    int first = 0;
    int last = -1;
    std::uint16_t frameSlots = 0; // bit s: slot s
    bool modified = false;

    bool has(Kind kind) const { return (kinds & kind) != 0; }
    bool hasSlot(int slot) const { return (frameSlots >> slot & 1U) != 0; }
    // Runs `show(slot)` for each frame slot the notice names, in order.
    template <typename Show> void forEachSlot(Show&& show) const {
        for (int slot = 0; has(Frames) && slot < 16; ++slot) {
            if (hasSlot(slot)) {
                show(slot);
            }
        }
    }
    // Whether any byte first..last of the block changed.
    bool touches(int from, int to) const { return has(Params) && first <= to && from <= last; }
    // The whole view must be built again: a new table or count.
    bool reshapes() const { return (kinds & (Count | Table)) != 0; }

    static DocumentChange params(int pet, int first, int last) {
        return {Params, pet, first, last, 0, false};
    }
    static DocumentChange frames(int pet, std::uint16_t frameSlots) {
        return {Frames, pet, 0, -1, frameSlots, false};
    }
    static DocumentChange of(std::uint8_t kinds, int pet = 0) {
        return {kinds, pet, 0, -1, 0, false};
    }
    static DocumentChange modifiedState(bool modified) { return {Modified, 0, 0, -1, 0, modified}; }
};

} // namespace mokorin
