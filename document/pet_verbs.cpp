/*
 * Turns each user action into one edit of the document, passed along with the step's name. Actions
 * on one pet copy a frame, image or parameter block out of doc.pets(), change the copy where
 * needed and hand it to setFrame, setImage, setParamWord or setParamByte. Actions that can reach
 * several pets change a heap copy of the whole PetTable and give it back through replacePets.
 */
#include "document/pet_verbs.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"
#include "io/field_captions.h"

#include <algorithm>
#include <memory>

namespace mokorin {

namespace {

// "貼り付け（前向き）": a step on one frame, named by its caption.
QString stepName(const char* action, int slot) {
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(action), frameCaptionText(slot));
}

// The pet number is used directly as the index into PetImage and is not range-checked here.
FrameData frameAt(const PetDocument& doc, int pet, int slot) {
    return frameOf(doc.pets().PetImage[static_cast<std::size_t>(pet)], slot);
}

} // namespace

// The frame comes by value, so mirroring changes this copy and leaves the caller's alone.
void pasteFrame(PetDocument& doc, int pet, int slot, FrameData frame, bool mirrored) {
    if (mirrored) {
        mirrorLeftRight(frame);
    }
    doc.setFrame(pet, slot, frame, stepName(mirrored ? "左右反転して貼り付け" : "貼り付け", slot));
}

void copyFrameWithin(PetDocument& doc, int pet, int fromSlot, int toSlot) {
    doc.setFrame(pet, toSlot, frameAt(doc, pet, fromSlot), stepName("コマのコピー", toSlot));
}

void swapFrames(PetDocument& doc, int pet, int slotA, int slotB) {
    ImageBlock image = doc.pets().PetImage[static_cast<std::size_t>(pet)];
    // Kept aside first, because the next line overwrites slot A.
    const FrameData a = frameOf(image, slotA);
    putFrame(image, slotA, frameOf(image, slotB));
    putFrame(image, slotB, a);
    doc.setImage(pet, image, QStringLiteral("コマの入れ替え"));
}

void clearFrameOf(PetDocument& doc, int pet, int slot) {
    FrameData frame = frameAt(doc, pet, slot);
    clearFrame(frame);
    doc.setFrame(pet, slot, frame, stepName("消去", slot));
}

void importFrame(PetDocument& doc, int pet, int slot, const FrameData& frame) {
    doc.setFrame(pet, slot, frame, stepName("画像の取り込み", slot));
}

void dropFrame(PetDocument& doc, int pet, int slot, const FrameData& frame) {
    doc.setFrame(pet, slot, frame, stepName("コピー", slot));
}

void pasteAllFrames(PetDocument& doc, int pet, const ImageBlock& image) {
    doc.setImage(pet, image, QStringLiteral("すべて貼り付け"));
}

void importPetRow(PetDocument& doc, int pet, const ImageBlock& image) {
    doc.setImage(pet, image, QStringLiteral("コマ一覧の画像から取り込み"));
}

void duplicatePet(PetDocument& doc, int from, int to) {
    auto table = std::make_unique<PetTable>(doc.pets());
    // The PetTable argument selects the overload that works on tables, not this function again.
    duplicatePet(*table, from, to);
    doc.replacePets(*table, to, QStringLiteral("ペットを複製"));
}

RenumberReport movePet(PetDocument& doc, int from, int to) {
    auto table = std::make_unique<PetTable>(doc.pets());
    // The step says which pets shifted and how many references followed.
    int followed = 0;
    // Counted before the move, which renumbers these references. One counts when it names an
    // existing pet whose number changes; zero and numbers above PetCount do not.
    for (int pet = 1; pet <= table->PetCount; ++pet) {
        for (const PetReference& ref : petReferenceFields()) {
            const int target = table->paramWord(pet, ref.offset);
            followed +=
                target >= 1 && target <= table->PetCount && movedNumber(target, from, to) != target;
        }
    }
    RenumberReport report = movePet(*table, from, to);
    // The pets that make room shift by one, and the moved pet itself is left out. Moving 2 to 5
    // gives the range 3 to 5; moving 5 to 2 gives 2 to 4; moving 2 to 3 gives 3 alone, shown as a
    // single number.
    const int first = std::min(from, to) + (from < to ? 1 : 0);
    const int last = std::max(from, to) - (from < to ? 0 : 1);
    const QString shifted =
        first == last ? QString::number(first) : QStringLiteral("%1〜%2").arg(first).arg(last);
    doc.replacePets(*table, to,
                    QStringLiteral("ペットの番号を変更（%1→%2、%3 は 1 つ%4へ、参照 %5 か所）")
                        .arg(from)
                        .arg(to)
                        .arg(shifted, from < to ? QStringLiteral("前") : QStringLiteral("後ろ"))
                        .arg(followed),
                    from);
    return report;
}

void editPets(PetDocument& doc, const std::function<void(PetTable&)>& change, const QString& what) {
    auto table = std::make_unique<PetTable>(doc.pets());
    change(*table);
    doc.replacePets(*table, doc.currentPet(), what);
}

void setField(PetDocument& doc, int pet, const PetField& field, int value) {
    const QString what = fieldStepName(field);
    // A two-byte field is replaced whole. The cast keeps the low 16 bits, so -1 is stored as
    // 65535.
    if (field.width == 2) {
        doc.setParamWord(pet, field.offset, static_cast<std::uint16_t>(value), what);
        return;
    }
    // A narrower field may share its byte, so writeField merges the value into a copy of the
    // block, and then just the byte at the field's offset goes to the document.
    ParamBlock block = doc.pets().PetParam[static_cast<std::size_t>(pet)];
    writeField(block, field, value);
    doc.setParamByte(pet, field.offset, block[static_cast<std::size_t>(field.offset)], what);
}

void setFields(PetDocument& doc, std::span<const FieldWrite> writes, const QString& what) {
    editPets(
        doc,
        [&](PetTable& t) {
            // Applied in list order on the same copy, so of two writes to one field the later
            // stands.
            for (const FieldWrite& w : writes) {
                setFieldValue(t, w.pet, *w.field, w.value);
            }
        },
        what);
}

Result<void> placePets(PetDocument& doc, std::span<const CarriedPet> pets, int at, RefChoice refs,
                       const QString& what) {
    auto table = std::make_unique<PetTable>(doc.pets());
    // A refusal returns before replacePets, so only the copy is discarded.
    if (Result<void> placed = mokorin::placePets(*table, pets, at, refs); !placed) {
        return placed;
    }
    doc.replacePets(*table, at, what, doc.currentPet());
    // The first pet placed is shown, as a redo of the step shows it.
    if (doc.currentPet() != at) {
        doc.setCurrentPet(at);
    }
    return {};
}

} // namespace mokorin
