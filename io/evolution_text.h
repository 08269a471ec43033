#pragma once
// Evolutions in words, for the graph window and mkctool graph: what a
// condition entry asks for, and the label of an edge.

#include "data/pet_graph.h"
#include "data/pet_table.h"

#include <QString>

namespace mokorin {

// Condition entry `entry` (0..2) of `pet` as a short phrase, its tests in
// the order of the CondFlags bits: "知能50以上・体重10〜40・お腹0以外". Only
// tests some byte passes and some fails are named: "0以上", "0未満", 0〜255
// and reversed bounds are left out; "条件なし" when none is left. A range of
// one value reads as that value ("体重10", "お腹0以外").
QString conditionText(const PetTable& table, int pet, int entry);

// A condition edge: its condition; a life-stone edge: the stone it uses
// ("ストーン12", "ストーン未選択").
QString edgeLabel(const PetTable& table, const EvolutionEdge& edge);

// An arrow's label: each of its ways on a line of its own.
QString arrowLabel(const PetTable& table, const EvolutionArrow& arrow);

} // namespace mokorin
