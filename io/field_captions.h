#pragma once
// The captions the windows give the fields of data/field_map.h, exactly as
// the main window, the conditions dialog and the parameter table show them,
// and the names of the undo steps that edit one field of one pet. Here, not
// in ui/, so that the document's verbs and the error sentences read them too.

#include "data/field_map.h"

#include <QString>

namespace mokorin {

// The field's caption ("体重", "進化するﾍﾟｯﾄ番号 1", "西半島",
// "知能（未満/以上） 2"); empty for a field no window edits.
QString fieldCaption(const PetField& field);
// The undo step of an edit of one pet's field.
QString fieldStepName(const PetField& field);

} // namespace mokorin
