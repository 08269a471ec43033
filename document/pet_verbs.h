#pragma once
// The edits windows make, named: each is one undo step of the document,
// under the words its menu shows ("貼り付け（前向き）"). Menus, the frame
// cells' drag and drop, and any other view call these, so that one action is
// the same step whichever way the user takes.

#include "data/field_map.h"
#include "data/frame_pixels.h"
#include "data/pet_merge.h"
#include "data/pet_moves.h"
#include "data/pet_table.h"

#include <QString>

#include <functional>
#include <span>

namespace mokorin {

class PetDocument;

// Frame `slot` of `pet`.
void pasteFrame(PetDocument& doc, int pet, int slot, FrameData frame, bool mirrored);
void copyFrameWithin(PetDocument& doc, int pet, int fromSlot, int toSlot);
void swapFrames(PetDocument& doc, int pet, int slotA, int slotB);
void clearFrameOf(PetDocument& doc, int pet, int slot);
// A frame read from a picture, as a file's import or a drop stores it.
void importFrame(PetDocument& doc, int pet, int slot, const FrameData& frame);
// A frame dragged from another program's cell ("コピー").
void dropFrame(PetDocument& doc, int pet, int slot, const FrameData& frame);

// All nine frames of `pet`: pasted, or read from a row picture.
void pasteAllFrames(PetDocument& doc, int pet, const ImageBlock& image);
void importPetRow(PetDocument& doc, int pet, const ImageBlock& image);

// Pet `from` copied over pet `to`; then `to` is shown.
void duplicatePet(PetDocument& doc, int from, int to);
// Pet `from` moved to number `to`, every reference renumbered; the
// references above the count, left as they were, are reported.
RenumberReport movePet(PetDocument& doc, int from, int to);

// Pets carried from another file or editor written from number `at` on
// (data/pet_merge.h placePets: appended at PetCount + 1, raising the count),
// as one step named `what`; then pet `at` is shown. A refusal changes
// nothing.
Result<void> placePets(PetDocument& doc, std::span<const CarriedPet> pets, int at, RefChoice refs,
                       const QString& what);

// Many pets' parameters changed at once (a batch edit, a paste), made by
// `change` on a copy of the table: one step named `what`; the current pet
// stays. Nothing happens when `change` changes nothing.
void editPets(PetDocument& doc, const std::function<void(PetTable&)>& change, const QString& what);

// One field of `pet` := `value` (the other bits of a shared byte kept): one
// step named by the field's caption (io/field_captions.h fieldStepName).
void setField(PetDocument& doc, int pet, const PetField& field, int value);
// Many pets' fields at once (a batch edit, a paste): one step named `what`.
void setFields(PetDocument& doc, std::span<const FieldWrite> writes, const QString& what);

} // namespace mokorin
