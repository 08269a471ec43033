#pragma once
// The captions the windows give the fields of data/field_map.h, exactly as
// the main window, the conditions dialog and the parameter table show them,
// and the names of the undo steps that edit one field of one pet. Here, not
// in ui/, so that the document's verbs and the error sentences read them too.

#include "data/field_map.h"

#include <QString>

#include <array>
#include <string_view>

namespace mokorin {

// The caption under each frame cell, by slot; here so that the problems'
// sentences name a frame as the windows do.
inline constexpr std::array<std::string_view, FrameCount> FrameCaption = {
    "前向き", "前向き_2", "怒り", "笑い", "眠り_1", "眠り_2", "左向き", "食べる", "右向き",
};

// The field's caption ("体重", "進化するﾍﾟｯﾄ番号 1", "西半島",
// "知能（未満/以上） 2"); empty for a field no window edits.
QString fieldCaption(const PetField& field);
// The undo step of an edit of one pet's field.
QString fieldStepName(const PetField& field);
// A frame as messages name it: "コマ 0（前向き）".
QString frameTitle(int slot);

} // namespace mokorin
