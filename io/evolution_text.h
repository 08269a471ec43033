#pragma once
// Evolutions in words, for the graph window and mkctool graph: what a
// condition entry asks for, and the label of an edge.

#include "data/pet_graph.h"
#include "data/pet_table.h"

#include <QString>

namespace mokorin {

// Condition entry `entry` (0..2) of `pet` as a short phrase, its tests in
// the order of the CondFlags bits: "知能50以上・体重10〜40". A test every
// value passes (0 or more, the whole list's range) is left out; "条件なし"
// when none is left.
QString conditionText(const PetTable& table, int pet, int entry);

// A condition edge: its condition; a life-stone edge: the stone it uses
// ("ストーン12", "ストーン未選択").
QString edgeLabel(const PetTable& table, const EvolutionEdge& edge);

// An arrow's label: each of its ways on a line of its own.
QString arrowLabel(const PetTable& table, const EvolutionArrow& arrow);

} // namespace mokorin
