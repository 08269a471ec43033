#pragma once
// Every rule a file's problems are found by, in one list: each with a stable
// id, a severity and the kind of place it points at. Words are io/'s.

#include "data/field_map.h"
#include "data/pet_table.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mokorin {

// Error: the pet program cannot use it as written. Warning: almost surely a
// mistake. Notice: worth a look, may be intended.
enum class Severity : std::uint8_t { Error, Warning, Notice };

enum class RuleId : std::uint8_t {
    ReferenceAboveCount,
    ValueOutsideList,
    EmptyFrontFrame,
    EvolvesIntoBlank,
    EvolvesIntoItself,
    StoneWithoutTarget,
    TargetWithoutStone,
    WeightBoundsCrossed,
    DotsWithoutValues,
    StonesAtStartup,
    Unreached,
};

// What a problem points at.
enum class Place : std::uint8_t {
    File,      // the whole file (pet 0)
    Pet,       // a pet as a whole
    Field,     // one field of the field model
    Condition, // an evolution condition entry
    LifeStone, // a life-stone slot
    Frame,     // a frame slot
};

struct Rule {
    RuleId id;
    std::string_view key; // stable, ASCII: "reference-above-count"
    Severity severity;
    Place place;
    // What the editor cannot show, which it marks (the overview's filter, the
    // table's red cells: pet_check.h) and mkctool info lists.
    bool cannotShow = false;
};

// Every rule, most severe first.
std::span<const Rule> rules();
const Rule& ruleOf(RuleId id);
// nullptr when no rule has that key.
const Rule* ruleKeyed(std::string_view key);

struct Problem {
    RuleId rule = RuleId::ValueOutsideList;
    Severity severity = Severity::Warning;
    int pet = 0; // 0 for the whole file
    Place place = Place::Pet;
    const PetField* field = nullptr; // Place::Field
    int index = 0;                   // the condition entry, life-stone slot or frame slot
    int value = 0;                   // the field's value, or the slot's stone
    int count = 0;                   // StonesAtStartup: how many slots

    bool operator==(const Problem&) const = default;
};

// Every problem of pets 1..PetCount, ordered by severity, then pet (the
// whole file first), then place in block order with frames last.
std::vector<Problem> checkFile(const PetTable& table);
// The problems of `pets` and of every pet that refers to one of them, in the
// same order. After an edit pass the pets edited and the pets their old
// references named: an edge that went away may leave a pet unreached. The
// whole-file rule is left to checkFile, as is a change of the count.
std::vector<Problem> checkPets(const PetTable& table, std::span<const int> pets);
// The pets 1..PetCount with a reference (evolution target, life stone or
// life-stone target) to `pet`, sorted, each once; `pet` itself included
// when it names itself.
std::vector<int> petsReferringTo(const PetTable& table, int pet);

} // namespace mokorin
