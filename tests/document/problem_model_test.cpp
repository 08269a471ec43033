// The document's problems: always what a check of the whole file finds, each
// notice naming exactly the pets whose problems changed, one check per burst.

#include "document/problem_model.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace mokorin;

namespace {

using ByPet = std::map<int, std::vector<Problem>>;

// Problems of one pet keep the order they came in. The comparison of lists and the reading of the
// worst problem from the front both rest on that.
ByPet byPet(const std::vector<Problem>& problems) {
    ByPet out;
    for (const Problem& p : problems) {
        out[p.pet].push_back(p);
    }
    return out;
}

// A pet counts when its list changed, disappeared or is new. With problems x for 1 and y for 2
// before, y for 2 and z for 3 after, the result is 1 and 3. The second loop is needed for pets
// that had none before.
std::set<int> differing(const ByPet& a, const ByPet& b) {
    std::set<int> pets;
    for (const auto& [pet, problems] : a) {
        if (!b.contains(pet) || b.at(pet) != problems) {
            pets.insert(pet);
        }
    }
    for (const auto& [pet, problems] : b) {
        if (!a.contains(pet)) {
            pets.insert(pet);
        }
    }
    return pets;
}

// Twelve pets evolving into one another, half of them drawn.
std::unique_ptr<PetTable> web() {
    auto t = makeStartupTable();
    t->PetCount = 12;
    for (int p = 1; p <= 12; ++p) {
        // Makes a ring: pet 1 evolves into 2, pet 11 into 12, and 12 % 12 + 1 leads pet 12 back to
        // 1. A change to one pet can therefore affect what is found for another.
        t->setParamWord(p, condField(0, Cond::ShinkaPet), static_cast<std::uint16_t>(p % 12 + 1));
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(p));
        if (p % 2 == 0) {
            setFramePixel(t->PetImage[static_cast<std::size_t>(p)], 0, 3, 3, true);
        }
    }
    return t;
}

} // namespace

// Random edits of every kind the rules look at, each followed by undo now
// and then: after each, the model matches a whole check and its notice names
// the pets whose problems changed, no more and no fewer.
TEST(ProblemModel, FollowsEveryEditAsAWholeCheckWould) {
    PetDocument doc;
    doc.replaceTable(*web(), "web.MKC");
    ProblemModel& model = ProblemModel::of(doc);
    EXPECT_EQ(&ProblemModel::of(doc), &model) << "one model per document";
    QSignalSpy notices(&model, &ProblemModel::changed);

    std::mt19937 random(20261214);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int fields[] = {Field::Weight,
                          Field::GetPlace,
                          Field::GetupHour,
                          condField(1, Cond::ShinkaPet),
                          condField(1, Cond::CondFlags),
                          condField(1, Cond::WeightMin),
                          lsUseField(0),
                          lsShinkaField(2)};
    ByPet before = byPet(model.problems());
    for (int step = 0; step < 300; ++step) {
        const int pet = pick(1, doc.petCount());
        switch (pick(0, 5)) {
        case 0:
        case 1: {
            const int offset = fields[pick(0, static_cast<int>(std::size(fields)) - 1)];
            // The field map decides between a word and a byte write. The result is used without a
            // test, so an offset added to `fields` must be known to petField.
            const bool word = petField(offset)->width == 2;
            // One draw in four covers 0 to 255. The others stay between 0 and one past the last
            // pet, 0 to 13 for twelve pets, so references are often valid, empty or just out of
            // range.
            const int value = pick(0, 3) == 0 ? pick(0, 255) : pick(0, doc.petCount() + 1);
            if (word) {
                doc.setParamWord(pet, offset, static_cast<std::uint16_t>(value), "w");
            } else {
                doc.setParamByte(pet, offset, static_cast<std::uint8_t>(value), "b");
            }
            break;
        }
        case 2: {
            FrameData frame{};
            if (pick(0, 1) == 1) {
                setFrameDot(frame, pick(0, 15), pick(0, 15), true);
            }
            // Half of the draws hit frame 0, the front frame, and the rest share the others. The
            // frame is blank half of the time.
            doc.setFrame(pet, pick(0, 1) == 0 ? 0 : pick(1, FrameCount - 1), frame, "f");
            break;
        }
        case 3: doc.setParamBlock(pet, ParamBlock{}, "clear"); break;
        case 4: doc.setPetCount(pick(8, 14), "count"); break;
        // With nothing to undo, the stack does nothing, and the step then expects no notice.
        default: doc.history().undo(); break;
        }
        notices.clear();
        // No event loop runs in this test, so asking for the problems must itself bring a waiting
        // check up to date. Its notice is sent during this call, which is why the spy is cleared
        // just before.
        const std::vector<Problem> have = model.problems();
        const std::vector<Problem> want = checkFile(doc.pets());
        ASSERT_EQ(have, want) << "step " << step;
        const ByPet after = byPet(want);
        const std::set<int> changed = differing(before, after);
        if (changed.empty()) {
            EXPECT_EQ(notices.size(), 0) << "step " << step;
        } else {
            // Stops the test unless there is exactly one notice, since front() below needs one.
            // The pets are compared as a set, so their order in the notice is free.
            ASSERT_EQ(notices.size(), 1) << "step " << step;
            const auto pets = notices.front().front().value<std::vector<int>>();
            EXPECT_EQ(std::set<int>(pets.begin(), pets.end()), changed) << "step " << step;
        }
        for (int p = 0; p <= doc.petCount(); ++p) {
            const auto it = after.find(p);
            const std::optional<Severity> worst =
                it == after.end() ? std::nullopt : std::optional(it->second.front().severity);
            // The worst problem of a pet is the first in its list, and a pet without any has no
            // value. Index 0 is included, so problems filed under no pet's number are compared
            // too.
            EXPECT_EQ(model.worstOf(p), worst) << "step " << step << " pet " << p;
        }
        before = after;
    }
}

// Every pet's frame replaced in one step sends a notice per pet; the model
// checks once, when the burst is over, and tells once.
TEST(ProblemModel, ChecksOncePerBurst) {
    PetDocument doc;
    doc.replaceTable(*web(), "web.MKC");
    ProblemModel& model = ProblemModel::of(doc);
    QSignalSpy notices(&model, &ProblemModel::changed);
    auto blank = std::make_unique<PetTable>(doc.pets());
    for (int p = 1; p <= 12; ++p) {
        blank->PetImage[static_cast<std::size_t>(p)] = {};
    }
    doc.replacePets(*blank, 1, "blank");
    EXPECT_EQ(notices.size(), 0) << "not while the notices come";
    // The check is waiting in the event queue, and this lets it run. Before it, the spy must be
    // empty although the table has already changed.
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.size(), 1);
    // The six even pets have just lost their dot and the six odd ones never had one, which makes
    // 12.
    EXPECT_EQ(model.count(Severity::Warning), 12) << "twelve front frames empty";
    EXPECT_EQ(model.problems(), checkFile(doc.pets()));
}
