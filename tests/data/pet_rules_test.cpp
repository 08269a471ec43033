// The rules on small tables: each fires on its fixture and stays quiet on the
// nearest correct neighbour, on a base nothing fires on.

#include "data/frame_pixels.h"
#include "data/pet_check.h"
#include "data/pet_rules.h"

#include "support/pet_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace mokorin;

namespace {

constexpr int Count = 3;

// Three pets that break no rule: each drawn, weighing something, caught on an
// island, its life-stone slots cleared.
std::unique_ptr<PetTable> quietTable() {
    auto t = test::cleanTable(Count);
    for (int p = 1; p <= Count; ++p) {
        t->setParamByte(p, Field::Weight, 10);
        // One island bit is enough to make a pet reachable, so Unreached stays quiet for all three
        // without any evolution between them.
        t->setParamByte(p, Field::GetPlace, placeBit(0));
        for (int s = 0; s < LifeStoneSlots; ++s) {
            // The start-up values, 1 in both words of a slot, would fire StonesAtStartup and make
            // each pet refer to pet 1. Zero in both words is an empty slot.
            t->setParamWord(p, lsUseField(s), 0);
            t->setParamWord(p, lsShinkaField(s), 0);
        }
    }
    return t;
}

// Clears to zero throughout, PetNo and place included. On a cleared pet other rules fire as well,
// such as EmptyFrontFrame, so the tests using it look for one rule at a time.
void clearPet(PetTable& t, int pet) {
    t.PetParam[static_cast<std::size_t>(pet)] = {};
    t.PetImage[static_cast<std::size_t>(pet)] = {};
}

// Entries count from 0, and a target of 0 takes the entry out of use while its conditions stay in
// the row.
void evolve(PetTable& t, int from, int entry, int to) {
    t.setParamWord(from, condField(entry, Cond::ShinkaPet), to);
}

// Both words name pets: use goes to LSUse and target to LSShinka. A slot with just one of them at
// 0 breaks a rule, StoneWithoutTarget or TargetWithoutStone.
void stone(PetTable& t, int pet, int slot, int use, int target) {
    t.setParamWord(pet, lsUseField(slot), use);
    t.setParamWord(pet, lsShinkaField(slot), target);
}

// The entry needs a target first, because the bounds of an entry that leads nowhere are not
// checked. The Weight flag asks for a weight between the bounds; without it the weight must lie
// outside them, and then a low above a high is no problem.
void crossWeights(PetTable& t, std::uint8_t flags, int low, int high) {
    evolve(t, 1, 0, 2);
    t.setParamByte(1, condField(0, Cond::CondFlags), flags);
    t.setParamByte(1, condField(0, Cond::WeightMin), static_cast<std::uint8_t>(low));
    t.setParamByte(1, condField(0, Cond::WeightMax), static_cast<std::uint8_t>(high));
}

// Keeps only pet and rule, so problems that differ in the rest fall together and their order is
// lost. The test of the ordering therefore reads the list itself.
std::set<std::pair<int, RuleId>> found(const std::vector<Problem>& problems) {
    std::set<std::pair<int, RuleId>> out;
    for (const Problem& p : problems) {
        out.insert({p.pet, p.rule});
    }
    return out;
}

} // namespace

TEST(PetRules, EachFiresOnItsFixtureAndNotOnItsNeighbour) {
    // The base has to be free of problems, or a row's rule could fire without its change.
    ASSERT_TRUE(checkFile(*quietTable()).empty());

    using Change = std::function<void(PetTable&)>;
    using R = RuleId;
    struct Row {
        const char* what;
        R rule;
        int pet;
        Change fires;
        Change neighbour;
    };
    // Each neighbour sits as close to its fixture as the rule allows: hour 24 against 23, target 4
    // against 3 in a table of three. A row's pet is the one that carries the reference, not the
    // one referred to, so an evolution into blank pet 3 is reported on pet 1. Pet 0 stands for a
    // problem of the file as a whole, as start-up stones are.
    const Row rows[] = {
        {"a target above the count", R::ReferenceAboveCount, 1,
         [](PetTable& t) { evolve(t, 1, 2, Count + 1); },
         [](PetTable& t) { evolve(t, 1, 2, Count); }},
        {"a stone above the count", R::ReferenceAboveCount, 2,
         [](PetTable& t) { stone(t, 2, 1, Count + 1, 1); },
         [](PetTable& t) { stone(t, 2, 1, Count, 1); }},
        {"a value past the list", R::ValueOutsideList, 1,
         [](PetTable& t) { t.setParamByte(1, Field::GetupHour, 24); },
         [](PetTable& t) { t.setParamByte(1, Field::GetupHour, 23); }},
        {"a blank front frame", R::EmptyFrontFrame, 2, [](PetTable& t) { t.PetImage[2] = {}; },
         [](PetTable& t) {
             t.PetImage[2] = {};
             // A single dot in the bottom row of the front frame is enough, so the whole frame
             // must be searched and not just its top.
             setFramePixel(t.PetImage[2], 0, 0, 15, true);
         }},
        {"into a blank pet", R::EvolvesIntoBlank, 1,
         [](PetTable& t) {
             clearPet(t, 3);
             evolve(t, 1, 1, 3);
         },
         [](PetTable& t) { // dots alone are not blank
             clearPet(t, 3);
             // The dot is in frame 4, so pet 3's front frame is still empty. EvolvesIntoBlank
             // looks at the whole image and stays quiet all the same.
             setFramePixel(t.PetImage[3], 4, 1, 1, true);
             evolve(t, 1, 1, 3);
         }},
        {"a stone into a blank pet", R::EvolvesIntoBlank, 2,
         [](PetTable& t) {
             clearPet(t, 3);
             stone(t, 2, 0, 1, 3);
         },
         [](PetTable& t) {
             clearPet(t, 3);
             // One value with no dot is enough too: a pet is blank only if both its values and its
             // image are.
             t.setParamByte(3, Field::Jumyo, 1);
             stone(t, 2, 0, 1, 3);
         }},
        {"into itself", R::EvolvesIntoItself, 2, [](PetTable& t) { evolve(t, 2, 0, 2); },
         [](PetTable& t) { evolve(t, 2, 0, 3); }},
        {"a stone into itself", R::EvolvesIntoItself, 2, [](PetTable& t) { stone(t, 2, 2, 3, 2); },
         [](PetTable& t) { stone(t, 2, 2, 3, 1); }},
        {"pet 1's start-up stone is no evolution into itself", R::EvolvesIntoItself, 1,
         [](PetTable& t) { stone(t, 1, 0, 2, 1); },
         [](PetTable& t) { stone(t, 1, 0, StartupStone, StartupStoneTarget); }},
        {"a stone without a target", R::StoneWithoutTarget, 3,
         [](PetTable& t) { stone(t, 3, 1, 2, 0); }, [](PetTable& t) { stone(t, 3, 1, 2, 1); }},
        {"a target without a stone", R::TargetWithoutStone, 3,
         [](PetTable& t) { stone(t, 3, 2, 0, 2); }, [](PetTable& t) { stone(t, 3, 2, 1, 2); }},
        {"weights crossed when asked between", R::WeightBoundsCrossed, 1,
         [](PetTable& t) { crossWeights(t, CondFlag::Weight, 41, 40); },
         [](PetTable& t) { crossWeights(t, CondFlag::Weight, 40, 40); }},
        {"weights crossed when asked outside", R::WeightBoundsCrossed, 1,
         [](PetTable& t) { crossWeights(t, CondFlag::Weight, 41, 40); },
         [](PetTable& t) { crossWeights(t, 0, 41, 40); }},
        {"weights crossed in an entry in use", R::WeightBoundsCrossed, 1,
         [](PetTable& t) { crossWeights(t, CondFlag::Weight, 41, 40); },
         [](PetTable& t) {
             crossWeights(t, CondFlag::Weight, 41, 40);
             // The crossed bounds 41 and 40 stay in the row. With the target back at 0 the entry
             // is unused, and the rule passes over it.
             evolve(t, 1, 0, 0);
         }},
        {"dots but no values", R::DotsWithoutValues, 2, [](PetTable& t) { t.PetParam[2] = {}; },
         [](PetTable& t) {
             t.PetParam[2] = {};
             // The value sits in the third condition entry, which has no target. It still counts
             // as a value, so the rule looks at the bytes and not at whether they are used.
             t.setParamByte(2, condField(2, Cond::Sick), 1);
         }},
        {"start-up stones", R::StonesAtStartup, 0,
         [](PetTable& t) { stone(t, 3, 0, StartupStone, StartupStoneTarget); },
         [](PetTable& t) { stone(t, 3, 0, StartupStone, 2); }},
        {"nothing leads to it", R::Unreached, 3,
         [](PetTable& t) { t.setParamByte(3, Field::GetPlace, 0); },
         [](PetTable& t) {
             // The place is taken away first, so that the stone from pet 2 is the only thing left
             // leading to pet 3.
             t.setParamByte(3, Field::GetPlace, 0);
             stone(t, 2, 0, 1, 3);
         }},
        {"only itself leads to it", R::Unreached, 3,
         [](PetTable& t) {
             t.setParamByte(3, Field::GetPlace, 0);
             // An evolution from the pet into itself must not count, since nobody can have the pet
             // to begin with.
             evolve(t, 3, 0, 3);
         },
         [](PetTable& t) {
             t.setParamByte(3, Field::GetPlace, 0);
             evolve(t, 1, 0, 3);
         }},
        {"an island bit nobody edits is no place", R::Unreached, 3,
         [](PetTable& t) { t.setParamByte(3, Field::GetPlace, 0xC0); },
         [](PetTable& t) { t.setParamByte(3, Field::GetPlace, 0xC0 | placeBit(5)); }},
        {"pet 1 is the start", R::Unreached, 2,
         [](PetTable& t) {
             // Pet 1 loses its place too but counts as reached from the start, so pet 2 is the one
             // reported. The neighbour shows that pet 1 without a place is no problem.
             t.setParamByte(1, Field::GetPlace, 0);
             t.setParamByte(2, Field::GetPlace, 0);
         },
         [](PetTable& t) { t.setParamByte(1, Field::GetPlace, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto firing = quietTable();
        row.fires(*firing);
        // Other problems may come along with the change; only the expected pair has to be there.
        EXPECT_TRUE(found(checkFile(*firing)).contains({row.pet, row.rule}));
        auto quiet = quietTable();
        row.neighbour(*quiet);
        const auto problems = found(checkFile(*quiet));
        // Stricter than the firing half: the rule may not be reported for any pet, not just the
        // row's own.
        EXPECT_TRUE(std::none_of(problems.begin(), problems.end(),
                                 [&](const auto& p) { return p.second == row.rule; }));
    }
}

TEST(PetRules, OrderedBySeverityThenPetAndStartUpStonesCountedOnce) {
    auto t = quietTable();
    t->setParamByte(3, Field::GetPlace, 0);   // pet 3: notice
    t->setParamByte(1, Field::GetupHour, 30); // pet 1: warning
    // Pet 9 does not exist in a table of three, which is an error. The changes are made in the
    // reverse of the expected order, so an unsorted list would not pass by accident.
    evolve(*t, 3, 0, 9);                      // pet 3: error
    for (const int pet : {1, 2}) {
        stone(*t, pet, 1, StartupStone, StartupStoneTarget); // one notice for the file
    }
    std::vector<std::pair<Severity, int>> order;
    int atStartup = 0;
    for (const Problem& p : checkFile(*t)) {
        order.push_back({p.severity, p.pet});
        if (p.rule == RuleId::StonesAtStartup) {
            // The file's single notice carries in its count how many start-up stones it stands
            // for.
            atStartup = p.count;
        }
    }
    // Severity comes before the pet number, so pet 3's error precedes pet 1's warning. Among the
    // notices pet 0, the file, comes before pet 3.
    const std::vector<std::pair<Severity, int>> expected = {
        {Severity::Error, 3}, {Severity::Warning, 1}, {Severity::Notice, 0}, {Severity::Notice, 3}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(atStartup, 2);
}

// A re-check of a pet also re-checks the pets whose problems depend on it.
TEST(PetRules, CheckingSomePetsTakesThoseReferringToThem) {
    auto t = quietTable();
    clearPet(*t, 3);
    evolve(*t, 1, 0, 3);
    // The stone word names pet 3 and the target pet 1, so pet 2 refers to both. Either word alone
    // makes a pet a referrer.
    stone(*t, 2, 0, 3, 1);
    EXPECT_EQ(petsReferringTo(*t, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(petsReferringTo(*t, 1), (std::vector<int>{2}));

    const int three[] = {3};
    const auto some = found(checkPets(*t, three));
    // Only pet 3 was asked for, but blankness of pet 3 shows as a problem of pet 1. A check that
    // stopped at the listed pets would leave pet 1's old result standing.
    EXPECT_TRUE(some.contains({1, RuleId::EvolvesIntoBlank}));
    EXPECT_TRUE(some.contains({3, RuleId::EmptyFrontFrame}));
    // A partial check may report less than the full one but nothing the full one does not, so its
    // results can stand in for those of the full check.
    const auto all = found(checkFile(*t));
    for (const auto& p : some) {
        EXPECT_TRUE(all.contains(p)) << p.first;
    }
}

// The editor's marks (pet_check.h) are the rules of what it cannot show.
TEST(PetRules, TheEditorMarksWhatTheRulesCallUnshowable) {
    auto t = quietTable();
    // Pet 7 lies above the count of three, so pet 1's entry names a pet that is not there.
    evolve(*t, 1, 0, 7);
    t->setParamByte(2, condField(1, Cond::Unchi), 9);
    // Takes away the drawing and leaves the values, which fires EmptyFrontFrame. Whether a rule
    // counts towards the marks is read from its cannotShow and not listed in this test.
    t->PetImage[3] = {};
    clearPet(*t, 2);
    t->setParamByte(2, Field::Nouryoku, 99);
    std::set<int> marked;
    std::set<int> cannotShow;
    for (const Problem& p : checkFile(*t)) {
        if (ruleOf(p.rule).cannotShow) {
            cannotShow.insert(p.pet);
        }
    }
    for (int pet = 1; pet <= Count; ++pet) {
        if (hasProblem(*t, pet)) {
            marked.insert(pet);
        }
        // Comparing the number of problems for each pet, not just whether there are some, catches
        // a rule the editor's check lacks on a pet that is marked for another reason.
        EXPECT_EQ(
            petProblems(*t, pet).size(),
            static_cast<std::size_t>(std::ranges::count_if(checkFile(*t), [&](const Problem& p) {
                return p.pet == pet && ruleOf(p.rule).cannotShow;
            })));
    }
    EXPECT_EQ(marked, cannotShow);
}

TEST(PetRules, IdsAreStableAndUnique) {
    std::set<std::string_view> keys;
    for (const Rule& r : rules()) {
        // Compares addresses, so the lookup must return the entry in the rules' own list and not a
        // copy. It also shows that ids are unique: of two rules sharing one, ruleOf could return
        // only one, and the other would fail here.
        EXPECT_EQ(&ruleOf(r.id), &r);
        EXPECT_EQ(ruleKeyed(r.key), &r);
        // insert reports false for a key already in the set, which is how a key used twice is
        // found.
        EXPECT_TRUE(keys.insert(r.key).second) << r.key;
    }
    EXPECT_EQ(ruleKeyed("no-such-rule"), nullptr);
}
