// Copying and moving pets on a six-pet table whose pets reference one
// another from before and after, themselves, by life stone, and past the
// count.

#include "data/field_map.h"
#include "data/pet_graph.h"
#include "data/pet_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

using namespace mokorin;

namespace {

constexpr int Count = 6;

// Pet p weighs 10p and its image bytes are all p: who it is, wherever it
// moves.
int identity(const PetTable& t, int pet) {
    // Holds for pets up to 25, as 10p must fit in a byte: pet 26 would weigh 260 - 256 = 4 and
    // read as 0. The callers pass only pets within the count of six.
    return t.paramByte(pet, Field::Weight) / 10;
}

std::unique_ptr<PetTable> table() {
    auto t = makeStartupTable();
    t->PetCount = Count;
    // The current pet is the one most references name, so a move has to carry CurPet along with
    // them.
    t->CurPet = 4;
    // Rows past the count are filled too, so that a move reaching beyond pet 6 would leave a
    // visible change.
    for (int p = 1; p <= MaxPet; ++p) {
        t->setParamWord(p, Field::PetNo, static_cast<std::uint16_t>(p));
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(10 * p));
        t->PetImage[static_cast<std::size_t>(p)].fill(static_cast<std::uint8_t>(p));
    }
    t->setParamWord(1, condField(0, Cond::ShinkaPet), 4); // before 4
    t->setParamWord(6, condField(1, Cond::ShinkaPet), 4); // after 4
    t->setParamWord(4, condField(2, Cond::ShinkaPet), 4); // itself
    t->setParamWord(2, lsUseField(0), 4);                 // a stone
    t->setParamWord(2, lsShinkaField(0), 5);
    t->setParamWord(3, condField(0, Cond::ShinkaPet), 9); // past the count
    t->setParamWord(5, lsShinkaField(2), 7);
    t->setParamWord(5, lsUseField(1), 0);                 // no choice yet
    // PetNo is renumbered by the value it holds, not set to the row. This 1 must become pet 1's
    // new number, wherever pet 6 itself ends up.
    t->setParamWord(6, Field::PetNo, 1);                  // never set by the editor
    t->setParamWord(7, condField(0, Cond::ShinkaPet), 4); // past the count: not a pet
    return t;
}

bool sameBytes(const PetTable& a, const PetTable& b) {
    return a.PetParam == b.PetParam && a.PetImage == b.PetImage && a.PetCount == b.PetCount &&
           a.CurPet == b.CurPet;
}

// Every edge and stone by the identities of the pets at its ends.
std::vector<std::tuple<int, EdgeKind, int, int>> edgesByIdentity(const PetTable& t) {
    // Numbers change with a move but identities do not, so these lists can be compared directly
    // before and after. A dangling target has no pet to identify and is recorded as 1000 plus its
    // number: 9 becomes 1009, which no identity can equal.
    std::vector<std::tuple<int, EdgeKind, int, int>> out;
    for (const EvolutionEdge& e : evolutionEdges(t)) {
        out.emplace_back(identity(t, e.from), e.kind, e.index,
                         e.dangling ? 1000 + e.to : identity(t, e.to));
    }
    for (int p = 1; p <= t.PetCount; ++p) {
        for (int s = 0; s < LifeStoneSlots; ++s) {
            const int stone = t.paramWord(p, lsUseField(s));
            // A slot with no stone chosen holds 0, and a number past the count names no pet;
            // neither has an identity to look up. The 10 added to the slot keeps the stone's entry
            // apart from the slot's own edge.
            if (stone >= 1 && stone <= t.PetCount) {
                out.emplace_back(identity(t, p), EdgeKind::LifeStone, 10 + s, identity(t, stone));
            }
        }
    }
    // Both lists are built in row order, which a move changes, so only sorted lists can match.
    std::ranges::sort(out);
    return out;
}

} // namespace

TEST(PetMoves, EveryReferenceStillNamesTheSamePet) {
    const auto original = table();
    const auto before = edgesByIdentity(*original);
    // The moves run up and down, across the whole table and between neighbours, and one goes
    // nowhere, where each number must stay as it is.
    const std::pair<int, int> moves[] = {{4, 1}, {4, 6}, {1, 6}, {6, 1}, {2, 3}, {3, 2}, {4, 4}};
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(testing::Message() << from << " → " << to);
        auto t = std::make_unique<PetTable>(*original);
        const RenumberReport report = movePet(*t, from, to);
        for (int p = 1; p <= Count; ++p) {
            const int now = movedNumber(p, from, to);
            EXPECT_EQ(identity(*t, now), p) << "pet " << p;
            // The image is filled with a single value, so one byte from its middle tells whose
            // image it is.
            EXPECT_EQ(t->imageByte(now, 100), p) << "pet " << p;
            EXPECT_EQ(t->paramWord(now, Field::PetNo), p == 6 ? movedNumber(1, from, to) : now)
                << "pet " << p;
        }
        EXPECT_EQ(t->CurPet, movedNumber(4, from, to));
        EXPECT_EQ(edgesByIdentity(*t), before);
        // Row 7 holds a reference to pet 4 but lies past the count of six, so the 4 must stay even
        // when pet 4 gets another number.
        EXPECT_EQ(t->PetParam[7], original->PetParam[7]) << "a row past the count changed";

        // Only 9 and 7 lie above the count of six and are reported; the zeros mean no pet and are
        // not. The size is asserted first because the two entries are then indexed.
        ASSERT_EQ(report.leftAsIs.size(), 2u);
        const LeftReference& a = report.leftAsIs[0];
        const LeftReference& b = report.leftAsIs[1];
        // The report gives the holder's number after the move, so that it can be looked up in the
        // table as it now stands.
        EXPECT_TRUE(a.pet == movedNumber(3, from, to) &&
                    a.offset == condField(0, Cond::ShinkaPet) && a.field == "ShinkaPet" &&
                    a.value == 9);
        EXPECT_TRUE(b.pet == movedNumber(5, from, to) && b.offset == lsShinkaField(2) &&
                    b.field == "LSShinka" && b.value == 7);
        EXPECT_EQ(t->paramWord(movedNumber(3, from, to), condField(0, Cond::ShinkaPet)), 9);
    }
}

TEST(PetMoves, MovingBackGivesEveryByteBack) {
    const auto original = table();
    for (int from = 1; from <= Count; ++from) {
        for (int to = 1; to <= Count; ++to) {
            auto t = std::make_unique<PetTable>(*original);
            (void)movePet(*t, from, to);
            // A real move has to change some byte. Without this check a movePet that did nothing
            // would pass the way back below.
            EXPECT_EQ(sameBytes(*t, *original), from == to) << from << " → " << to;
            (void)movePet(*t, to, from);
            EXPECT_TRUE(sameBytes(*t, *original)) << from << " → " << to << " and back";
        }
    }
}

TEST(PetMoves, ABlankPetHoldsOnlyWhatANewRowHolds) {
    auto t = makeStartupTable();
    // A row straight from the start-up table counts as blank although its life-stone words hold 1,
    // so blank does not mean all bytes zero.
    EXPECT_TRUE(isBlankPet(*t, 7));
    t->setParamWord(7, Field::PetNo, 7);
    t->setParamWord(7, Field::RecLen, 106);
    EXPECT_TRUE(isBlankPet(*t, 7)) << "its number and record length are bookkeeping";
    t->setParamByte(7, Field::Weight, 1);
    EXPECT_FALSE(isBlankPet(*t, 7));
    auto u = makeStartupTable();
    // The parameters stay untouched here, so a single image byte is enough to end blankness.
    u->PetImage[7][30] = 1;
    EXPECT_FALSE(isBlankPet(*u, 7));
}

TEST(PetMoves, DuplicateCopiesOnePetAndSetsItsNumber) {
    const auto original = table();
    auto t = std::make_unique<PetTable>(*original);
    // Pet 4 is copied over pet 2, whose own data is lost; nothing is inserted and no pet shifts.
    duplicatePet(*t, 4, 2);
    // Runs to MaxPet and not to the count, so a write to any other row, in use or not, is caught.
    for (int p = 1; p <= MaxPet; ++p) {
        if (p != 2) {
            EXPECT_EQ(t->PetParam[static_cast<std::size_t>(p)],
                      original->PetParam[static_cast<std::size_t>(p)])
                << "pet " << p;
            EXPECT_EQ(t->PetImage[static_cast<std::size_t>(p)],
                      original->PetImage[static_cast<std::size_t>(p)])
                << "pet " << p;
        }
    }
    EXPECT_EQ(t->PetImage[2], original->PetImage[4]);
    EXPECT_EQ(t->paramWord(2, Field::PetNo), 2);
    // Works on a copy of the row and puts the old number back before comparing. Writing the low
    // byte alone is enough, as both 2 and 4 have a high byte of 0. Equality also shows that the
    // copy's reference to pet 4 still names 4: duplicating redirects nothing to the new pet.
    ParamBlock rest = t->PetParam[2];
    rest[Field::PetNo] = 4;
    EXPECT_EQ(rest, original->PetParam[4]) << "only PetNo differs from the original";
}
