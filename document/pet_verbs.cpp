#include "document/pet_verbs.h"

#include "document/pet_document.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"

#include <memory>

namespace mokorin {

namespace {

// "貼り付け（前向き）": a step on one frame, named by its caption.
QString stepName(const char* action, int slot) {
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(action), frameCaptionText(slot));
}

FrameData frameAt(const PetDocument& doc, int pet, int slot) {
    return frameOf(doc.pets().PetImage[static_cast<std::size_t>(pet)], slot);
}

} // namespace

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
    duplicatePet(*table, from, to);
    doc.replacePets(*table, to, QStringLiteral("ペットを複製"));
}

RenumberReport movePet(PetDocument& doc, int from, int to) {
    auto table = std::make_unique<PetTable>(doc.pets());
    RenumberReport report = movePet(*table, from, to);
    doc.replacePets(*table, to, QStringLiteral("ペットの番号を変更"), from);
    return report;
}

void editPets(PetDocument& doc, const std::function<void(PetTable&)>& change, const QString& what) {
    auto table = std::make_unique<PetTable>(doc.pets());
    change(*table);
    doc.replacePets(*table, doc.currentPet(), what);
}

} // namespace mokorin
