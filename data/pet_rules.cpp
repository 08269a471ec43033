/*
 * Checks pets against a fixed table of rules and returns the problems found, ordered by severity
 * and then by pet. contextOf first scans the whole table for what one pet's check must know of the
 * others; checkPet then applies the rules to a single pet. checkFile runs this for every pet and
 * adds one entry for the start-up stones, while checkPets runs it for the given pets and those
 * that refer to them. The table itself is never changed.
 */
#include "data/pet_rules.h"

#include "data/frame_pixels.h"
#include "data/pet_check.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace mokorin {

namespace {

using S = Severity;
// ruleOf uses the RuleId as an index, so the rows must stand in the order of the enum. The closing
// `true` marks the three rules whose problems come from petProblems.
constexpr std::array<Rule, 11> Rules = {{
    {RuleId::ReferenceAboveCount, "reference-above-count", S::Error, Place::Field, true},
    {RuleId::ValueOutsideList, "value-outside-list", S::Warning, Place::Field, true},
    {RuleId::EmptyFrontFrame, "empty-front-frame", S::Warning, Place::Frame, true},
    {RuleId::EvolvesIntoBlank, "evolves-into-blank", S::Warning, Place::Field},
    {RuleId::EvolvesIntoItself, "evolves-into-itself", S::Warning, Place::Field},
    {RuleId::StoneWithoutTarget, "stone-without-target", S::Warning, Place::LifeStone},
    {RuleId::TargetWithoutStone, "target-without-stone", S::Warning, Place::LifeStone},
    {RuleId::WeightBoundsCrossed, "weight-bounds-crossed", S::Warning, Place::Condition},
    {RuleId::DotsWithoutValues, "dots-without-values", S::Notice, Place::Pet},
    {RuleId::StonesAtStartup, "stones-at-startup", S::Notice, Place::File},
    {RuleId::Unreached, "unreached", S::Notice, Place::Pet},
}};

// The islands' bits; the two above them are never edited.
constexpr std::uint8_t PlaceBits = 0x3F;

struct Slot {
    int stone;
    int target;
    // Stone 1 into pet 1 is what every row holds until someone sets it.
    bool atStartup() const { return stone == StartupStone && target == StartupStoneTarget; }
    // Either an empty slot or one still at start-up; the other rules pass over both.
    bool unset() const { return (stone == 0 && target == 0) || atStartup(); }
};

Slot slotOf(const PetTable& t, int pet, int s) {
    return {t.paramWord(pet, lsUseField(s)), t.paramWord(pet, lsShinkaField(s))};
}

bool hasDots(const PetTable& t, int pet) {
    const ImageBlock& image = t.PetImage[static_cast<std::size_t>(pet)];
    for (int slot = 0; slot < FrameCount; ++slot) {
        // The search starts past the header, since width and height bytes are not dots. Every
        // frame is searched, not only the front one.
        const auto first = image.begin() + frameOffset(slot) + FrameHeaderBytes;
        if (std::any_of(first, image.begin() + frameOffset(slot) + FrameBytes,
                        [](std::uint8_t b) { return b != 0; })) {
            return true;
        }
    }
    return false;
}

// Any named value a user set: the record length and number are bookkeeping,
// and a life-stone slot as at start-up is what every row holds.
bool hasValues(const PetTable& t, int pet) {
    for (const FieldSite& site : fieldSites()) {
        if (site.group == FieldGroup::LifeStone || site.offset == Field::RecLen ||
            site.offset == Field::PetNo) {
            continue;
        }
        if (fieldValue(t, pet, site) != 0) {
            return true;
        }
    }
    for (int s = 0; s < LifeStoneSlots; ++s) {
        if (!slotOf(t, pet, s).unset()) {
            return true;
        }
    }
    return false;
}

// What every pet's check needs of the others, found once.
struct Context {
    // A reference, so the table must outlive the context and stay unchanged while it is in use.
    const PetTable& t;
    std::vector<bool> blank;   // no values and no dots
    std::vector<bool> reached; // an evolution or life stone of another pet leads to it
};

// This must be complete before the first checkPet: pet 2 may evolve into pet 9, and the check of
// pet 2 then asks whether 9 is blank.
Context contextOf(const PetTable& t) {
    const auto size = static_cast<std::size_t>(t.PetCount) + 1;
    Context c{t, std::vector<bool>(size), std::vector<bool>(size)};
    const auto reach = [&](int from, int to) {
        // A pet that leads only to itself does not count as reached, and a target above the count
        // has no element to set.
        if (to != from && to >= 1 && to <= t.PetCount) {
            c.reached[static_cast<std::size_t>(to)] = true;
        }
    };
    for (int pet = 1; pet <= t.PetCount; ++pet) {
        c.blank[static_cast<std::size_t>(pet)] = !hasValues(t, pet) && !hasDots(t, pet);
        for (int k = 0; k < ConditionCount; ++k) {
            reach(pet, t.paramWord(pet, condField(k, Cond::ShinkaPet)));
        }
        for (int s = 0; s < LifeStoneSlots; ++s) {
            reach(pet, slotOf(t, pet, s).target);
        }
    }
    return c;
}

// Severity and place are taken from the rule, so a change to the table reaches every problem.
// `count` starts at 0 and is set only for StonesAtStartup.
Problem problem(RuleId id, int pet, int index = 0, const PetField* field = nullptr, int value = 0) {
    const Rule& r = ruleOf(id);
    return Problem{id, r.severity, pet, r.place, field, index, value, 0};
}

void checkPet(const Context& c, int pet, std::vector<Problem>& out) {
    const PetTable& t = c.t;
    // What the editor cannot show is pet_check's, the marks' own test.
    for (const PetProblem& p : petProblems(t, pet)) {
        switch (p.what) {
        case ProblemKind::ReferenceAboveCount:
            out.push_back(
                problem(RuleId::ReferenceAboveCount, pet, 0, petField(p.site->offset), p.value));
            break;
        case ProblemKind::ValueOutsideList:
            out.push_back(
                problem(RuleId::ValueOutsideList, pet, 0, petField(p.site->offset), p.value));
            break;
        case ProblemKind::EmptyFrontFrame:
            out.push_back(problem(RuleId::EmptyFrontFrame, pet, 0));
            break;
        }
    }
    // The self test comes first, so a pet that leads to itself gets that one problem even when it
    // is blank. A target above the count matches neither branch, and the bound keeps it from
    // indexing `blank`.
    const auto target = [&](int to, int offset) {
        if (to == pet) {
            out.push_back(problem(RuleId::EvolvesIntoItself, pet, 0, petField(offset), to));
        } else if (to >= 1 && to <= t.PetCount && c.blank[static_cast<std::size_t>(to)]) {
            out.push_back(problem(RuleId::EvolvesIntoBlank, pet, 0, petField(offset), to));
        }
    };
    for (int k = 0; k < ConditionCount; ++k) {
        const int to = t.paramWord(pet, condField(k, Cond::ShinkaPet));
        if (to == 0) {
            continue; // an entry not in use asks nothing
        }
        target(to, condField(k, Cond::ShinkaPet));
        // The bounds matter only while the entry's Weight flag is set. Equal bounds pass: 20 and
        // 20 give nothing, 21 and 20 are reported.
        if ((t.paramByte(pet, condField(k, Cond::CondFlags)) & CondFlag::Weight) != 0 &&
            t.paramByte(pet, condField(k, Cond::WeightMin)) >
                t.paramByte(pet, condField(k, Cond::WeightMax))) {
            out.push_back(problem(RuleId::WeightBoundsCrossed, pet, k));
        }
    }
    for (int s = 0; s < LifeStoneSlots; ++s) {
        const Slot slot = slotOf(t, pet, s);
        // Without this skip, pet 1 with its start-up stones would be reported as evolving into
        // itself.
        if (slot.unset()) {
            continue; // a start-up slot is counted once for the whole file
        }
        // Both halves cannot be 0 here, as unset() has taken that case. Stone 5 with target 0 is
        // reported with value 5; stone 0 with target 5 is reported with the target as value and
        // then goes on to the target test.
        if (slot.target == 0) {
            out.push_back(problem(RuleId::StoneWithoutTarget, pet, s, nullptr, slot.stone));
        } else if (slot.stone == 0) {
            out.push_back(problem(RuleId::TargetWithoutStone, pet, s, nullptr, slot.target));
        }
        if (slot.target != 0) {
            target(slot.target, lsShinkaField(s));
        }
    }
    // A pet that is not blank has values or dots, so one without values must have dots; the images
    // need no second search.
    if (!c.blank[static_cast<std::size_t>(pet)] && !hasValues(t, pet)) {
        out.push_back(problem(RuleId::DotsWithoutValues, pet));
    }
    // Pet 1 is where a new file starts and where the stones lead at start-up.
    if (pet != 1 && (t.paramByte(pet, Field::GetPlace) & PlaceBits) == 0 &&
        !c.reached[static_cast<std::size_t>(pet)]) {
        out.push_back(problem(RuleId::Unreached, pet));
    }
}

void order(std::vector<Problem>& problems) {
    // A stable sort keeps the order in which checkPet found one pet's problems within a severity.
    // The order of the Severity values decides which come first, and the whole-file entry, with
    // pet 0, leads its severity.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
        return a.severity != b.severity ? a.severity < b.severity : a.pet < b.pet;
    });
}

} // namespace

std::span<const Rule> rules() {
    return Rules;
}

const Rule& ruleOf(RuleId id) {
    return Rules[static_cast<std::size_t>(id)];
}

// An unknown key gives nullptr. Otherwise the pointer leads into the constant table, so it stays
// valid and is not the caller's to free.
const Rule* ruleKeyed(std::string_view key) {
    const auto it =
        std::find_if(Rules.begin(), Rules.end(), [&](const Rule& r) { return r.key == key; });
    return it == Rules.end() ? nullptr : &*it;
}

std::vector<Problem> checkFile(const PetTable& table) {
    const Context c = contextOf(table);
    std::vector<Problem> problems;
    int atStartup = 0;
    for (int pet = 1; pet <= table.PetCount; ++pet) {
        checkPet(c, pet, problems);
        for (int s = 0; s < LifeStoneSlots; ++s) {
            // The bool adds 0 or 1, so this counts slots, not pets: one pet can add up to
            // LifeStoneSlots.
            atStartup += slotOf(table, pet, s).atStartup();
        }
    }
    // One entry with pet 0 stands for all such slots; without any there is no entry.
    if (atStartup > 0) {
        Problem p = problem(RuleId::StonesAtStartup, 0, 0, nullptr, StartupStone);
        p.count = atStartup;
        problems.push_back(p);
    }
    order(problems);
    return problems;
}

// Numbers outside 1..PetCount are passed over, and repeats are checked once. StonesAtStartup
// belongs to the whole file and is not reported here.
std::vector<Problem> checkPets(const PetTable& table, std::span<const int> pets) {
    std::vector<int> all;
    for (const int pet : pets) {
        if (pet >= 1 && pet <= table.PetCount) {
            all.push_back(pet);
            // The referring pets are included because a blank target is reported on the pet that
            // leads to it: filling in pet 9 can clear a problem of pet 2.
            const std::vector<int> referring = petsReferringTo(table, pet);
            all.insert(all.end(), referring.begin(), referring.end());
        }
    }
    std::sort(all.begin(), all.end());
    // `unique` drops only neighbours, so the sort above has to come first.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // The context covers the whole table even for one pet, since any other pet may be the one that
    // reaches it.
    const Context c = contextOf(table);
    std::vector<Problem> problems;
    for (const int pet : all) {
        checkPet(c, pet, problems);
    }
    order(problems);
    return problems;
}

std::vector<int> petsReferringTo(const PetTable& table, int pet) {
    std::vector<int> out;
    for (int p = 1; p <= table.PetCount; ++p) {
        for (const PetReference& r : petReferenceFields()) {
            if (table.paramWord(p, r.offset) == pet) {
                out.push_back(p);
                // One match is enough, so a pet with several references to `pet` is listed once. A
                // pet that refers to itself is listed as well.
                break;
            }
        }
    }
    return out;
}

} // namespace mokorin
