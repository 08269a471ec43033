// The checks on a small table: each row breaks (or sits on the edge of) one
// rule and lists exactly the problems it should give.

#include "data/frame_pixels.h"
#include "data/pet_check.h"

#include "support/pet_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace mokorin;
using mokorin::test::cleanTable;

namespace {

// A flat copy of a problem that can be written down in a table row. A problem without a field
// site, such as a blank frame, gets offset -1, which no real offset can equal.
struct Found {
    int pet;
    ProblemKind what;
    int offset; // -1 for the frame
    int value;
    // Member by member comparison lets whole vectors be compared, so the order of the problems is
    // checked as well as their content.
    bool operator==(const Found&) const = default;
};

std::vector<Found> found(const std::vector<PetProblem>& problems) {
    std::vector<Found> out;
    for (const PetProblem& p : problems) {
        // A blank front frame comes without a site, so site has to be tested before its offset is
        // read.
        out.push_back({p.pet, p.what, p.site ? p.site->offset : -1, p.value});
    }
    return out;
}

// GoogleTest finds this operator through the namespace of Found and uses it to print both lists
// when they differ. The kind appears as its number.
std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << "{pet " << f.pet << ", kind " << static_cast<int>(f.what) << ", offset "
              << f.offset << ", value " << f.value << "}";
}

} // namespace

TEST(PetCheck, FindsWhatTheListsCannotShowAndBlankFrontFrames) {
    using K = ProblemKind;
    // Each change is applied to a fresh table of three pets. The expected list must be complete
    // and in order: by pet, and within a pet the fields before the frame.
    struct Row {
        const char* name;
        std::function<void(PetTable&)> change;
        std::vector<Found> expected;
    };
    const Row rows[] = {
        {"clean", [](PetTable&) {}, {}},
        {"last entries of lists",
         [](PetTable& t) {
             // The largest values still accepted: hour 23, the last Nouryoku entry and 7 for
             // Unchi. The row on values past the end takes each of them one higher. A reference of
             // 3 is accepted because it equals the count.
             t.setParamByte(1, Field::GetupHour, 23);
             t.setParamByte(1, Field::Nouryoku, NouryokuCount - 1);
             t.setParamByte(1, condField(2, Cond::Unchi), 7);
             t.setParamWord(1, condField(0, Cond::ShinkaPet), 3);
             t.setParamWord(1, lsShinkaField(2), 3);
         },
         {}},
        {"fields without a list keep anything",
         [](PetTable& t) {
             // These values would be far too large for a list or a pet number, yet the checks stay
             // silent, because fields without a list are not limited.
             t.setParamWord(2, Field::PetNo, 999);
             t.setParamByte(2, Field::GetPlace, 0xFF);
             t.setParamByte(2, condField(1, Cond::CondFlags), 0xFF);
         },
         {}},
        {"none and no choice yet",
         [](PetTable& t) {
             // 0 means that nothing is referred to, so it passes although there is no pet 0.
             t.setParamWord(2, condField(1, Cond::ShinkaPet), 0);
             t.setParamWord(2, lsUseField(0), 0);
             t.setParamWord(2, lsShinkaField(0), 0);
         },
         {}},
        {"past the end of lists",
         [](PetTable& t) {
             t.setParamByte(2, Field::GetupHour, 24);
             t.setParamByte(2, Field::Nouryoku, NouryokuCount);
             t.setParamByte(3, condField(2, Cond::Unchi), 8);
         },
         {{2, K::ValueOutsideList, Field::GetupHour, 24},
          {2, K::ValueOutsideList, Field::Nouryoku, NouryokuCount},
          {3, K::ValueOutsideList, condField(2, Cond::Unchi), 8}}},
        {"references above the count",
         [](PetTable& t) {
             // With three pets, 4 is the first number that refers to nobody. 0x1234 needs both
             // bytes of the word, so the reported value, 4660, also shows that the word is read
             // whole.
             t.setParamWord(1, condField(1, Cond::ShinkaPet), 4);
             t.setParamWord(1, lsUseField(2), 0x1234);
             t.setParamWord(3, lsShinkaField(0), 4);
         },
         {{1, K::ReferenceAboveCount, condField(1, Cond::ShinkaPet), 4},
          {1, K::ReferenceAboveCount, lsUseField(2), 0x1234},
          {3, K::ReferenceAboveCount, lsShinkaField(0), 4}}},
        {"blank front frame, header or not",
         [](PetTable& t) {
             t.PetImage[2] = {};
             t.PetImage[3] = {};
             // Pet 3 gets a frame header in slot 0 and a dot in slot 1. Neither counts: the front
             // frame is slot 0, and only a dot makes it non-blank.
             t.setImageByte(3, frameOffset(0), 16);
             t.setImageByte(3, frameOffset(0) + 2, 16);
             setFramePixel(t.PetImage[3], 1, 0, 0, true);
         },
         {{2, K::EmptyFrontFrame, -1, 0}, {3, K::EmptyFrontFrame, -1, 0}}},
        {"one dot in the last pixel byte is enough",
         [](PetTable& t) {
             // Column 15 of row 15 is the last dot of the frame, so a scan that stopped one byte
             // early would report the frame as blank.
             t.PetImage[1] = {};
             setFramePixel(t.PetImage[1], 0, 15, 15, true);
         },
         {}},
        {"fields before the frame, pets past the count ignored",
         [](PetTable& t) {
             t.PetImage[1] = {};
             t.setParamByte(1, Field::Jumyo, 100);
             // Pet 4 gets the same two faults as pet 1 but lies above the count of 3, so only pet
             // 1 is listed.
             t.PetImage[4] = {};
             t.setParamByte(4, Field::Jumyo, 100);
         },
         {{1, K::ValueOutsideList, Field::Jumyo, 100}, {1, K::EmptyFrontFrame, -1, 0}}},
    };
    for (const Row& r : rows) {
        auto t = cleanTable(3);
        r.change(*t);
        EXPECT_EQ(found(checkTable(*t)), r.expected) << r.name;
        // The same expectations are cut down to one pet at a time. petProblems must give that
        // pet's share in the same order, and hasProblem must agree with whether the share is
        // empty; a clean pet in a faulty table is covered too.
        for (int pet = 1; pet <= t->PetCount; ++pet) {
            std::vector<Found> own;
            for (const Found& f : r.expected) {
                if (f.pet == pet) {
                    own.push_back(f);
                }
            }
            EXPECT_EQ(found(petProblems(*t, pet)), own) << r.name << ", pet " << pet;
            EXPECT_EQ(hasProblem(*t, pet), !own.empty()) << r.name << ", pet " << pet;
        }
    }
}

TEST(PetCheck, AProblemNamesItsFieldAndWhereItSits) {
    auto t = cleanTable(3);
    // 9 is above the count of 3, so this one word gives exactly one problem.
    t->setParamWord(2, lsShinkaField(1), 9);
    const std::vector<PetProblem> problems = checkTable(*t);
    ASSERT_EQ(problems.size(), 1u);
    // Reading the first problem relies on the size assertion above, and its site is present
    // because the problem is about a field. The index is that of the slot written, 1, counted from
    // 0.
    const FieldSite& site = *problems[0].site;
    EXPECT_EQ(site.field->name, "LSShinka");
    EXPECT_EQ(site.group, FieldGroup::LifeStone);
    EXPECT_EQ(site.index, 1);
}
