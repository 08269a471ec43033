/*
 * Applies changes to the pet table in data_, announces them through changed and keeps the undo
 * history. An edit writes the bytes that differ, pushes a Step holding them before and after, then
 * sends its notice; undo and redo come back through applyStep() and applyCount(), which write and
 * notify again. replacePets() gathers many steps under one Group. Moves, PetNo and record lengths
 * go into the table without a step. Opening, creating or restoring a table ends in tableIsNew(),
 * which starts the history afresh and drops the draft.
 */
#include "document/pet_document.h"

#include "data/chara_file.h"
#include "io/chara_file_io.h"
#include "io/file_io.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace mokorin {

// One user action. Edits are written at once by the document; pushing the
// step must not write them a second time.
class PetDocument::Step : public QUndoCommand {
  public:
    // Given a parent, the step is owned by it and runs as its child: redone in the order of
    // construction, undone in reverse. A Count step uses only the two counts and leaves pet and
    // changes unused.
    Step(PetDocument& doc, Area area, int pet, std::vector<ByteChange> changes, int countBefore,
         int countAfter, const QString& what, QUndoCommand* parent = nullptr)
        : QUndoCommand(what, parent), doc_(doc), inGroup_(parent != nullptr),
          changes_(std::move(changes)), pet_(static_cast<std::int16_t>(pet)),
          countBefore_(static_cast<std::int16_t>(countBefore)),
          countAfter_(static_cast<std::int16_t>(countAfter)), area_(area) {}

    void undo() override { run(false); }
    // QUndoStack calls redo() from push(), when the bytes are already in the table. That first
    // call only sets pushed_; later ones write.
    void redo() override {
        if (pushed_) {
            run(true);
        }
        pushed_ = true;
    }

  private:
    void run(bool forward) {
        if (area_ == Area::Count) {
            doc_.applyCount(forward ? countAfter_ : countBefore_);
        } else {
            doc_.applyStep(area_, pet_, changes_, forward, !inGroup_);
        }
    }

    PetDocument& doc_;
    bool inGroup_; // the group shows its pet once, after all its parts
    std::vector<ByteChange> changes_;
    std::int16_t pet_;
    std::int16_t countBefore_;
    std::int16_t countAfter_;
    Area area_;
    bool pushed_ = false;
};

// Several pets changed by one action: the parts, then the pet it was about.
class PetDocument::Group : public QUndoCommand {
  public:
    Group(PetDocument& doc, int petAfter, int petBefore, const QString& what)
        : QUndoCommand(what), doc_(doc), petAfter_(petAfter), petBefore_(petBefore) {}
    void undo() override {
        // The children run first, so show() tests the pet against the count they have put back. A
        // pet beyond that count is not shown.
        QUndoCommand::undo();
        show(petBefore_);
    }
    void redo() override {
        // On the push this reaches the children's first redo() as well, which writes nothing.
        QUndoCommand::redo();
        if (pushed_) {
            show(petAfter_);
        }
        pushed_ = true;
    }

  private:
    void show(int pet) {
        if (pet >= 1 && pet <= doc_.petCount()) {
            doc_.setCurrentPet(pet);
        }
    }
    PetDocument& doc_;
    int petAfter_;
    int petBefore_;
    bool pushed_ = false;
};

PetDocument::PetDocument(QObject* parent)
    : QObject(parent), data_(std::make_unique<Module1>()),
      history_(std::make_unique<QUndoStack>()) {
    // Filled before the signal is connected and before any step exists, so start-up is neither an
    // edit nor announced.
    resetToStartup(data_->pets);
    connect(history_.get(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit changed(DocumentChange::modifiedState(!clean)); });
}

bool PetDocument::isModified() const {
    return !history_->isClean();
}

PetDocument::~PetDocument() {
    // Clearing the history on its way out says nothing to anyone.
    QObject::disconnect(history_.get(), nullptr, this, nullptr);
}

// Writes n bytes at `offset` of one block of the pet, as one step. The range must lie inside the
// block; the public setters assert their arguments for this. Anything but Param is taken as the
// image.
void PetDocument::editBytes(Area area, int pet, int offset, const std::uint8_t* values, int n,
                            const QString& what) {
    PetTable& t = data_->pets;
    std::uint8_t* bytes = area == Area::Param ? t.PetParam[static_cast<std::size_t>(pet)].data()
                                              : t.PetImage[static_cast<std::size_t>(pet)].data();
    std::vector<ByteChange> changes;
    for (int i = 0; i < n; ++i) {
        const int at = offset + i;
        if (bytes[at] != values[i]) {
            // The offset is split into two bytes: 300 is kept as 44 and 1, and offset() gives 44 |
            // 256 = 300. It must therefore fit in 16 bits.
            changes.push_back({static_cast<std::uint8_t>(at & 0xFF),
                               static_cast<std::uint8_t>(at >> 8), bytes[at], values[i]});
        }
    }
    if (changes.empty()) {
        // A write-back of what is shown: no step, no signal. A whole block
        // is a commit, which views show again all the same.
        if (area == Area::Param && n == ParamBytes) {
            notifyParams(pet, 0, ParamBytes - 1);
        }
        return;
    }
    changes.shrink_to_fit();
    // Written before the push, because push() can change the clean state and so send a Modified
    // notice, whose receivers should find the new bytes.
    for (const ByteChange& c : changes) {
        bytes[c.offset()] = c.after;
    }
    // The step gets a copy of the list, which the notice below still needs.
    auto* step = new Step(*this, area, pet, changes, 0, 0, what);
    history_->push(step);
    if (area == Area::Param) {
        notifyParams(pet, changes);
    } else {
        emitFramesChanged(pet, changes);
    }
}

void PetDocument::emitFramesChanged(int pet, const std::vector<ByteChange>& changes) {
    std::uint16_t frameSlots = 0;
    for (const ByteChange& c : changes) {
        // One bit for each slot touched: changes in slots 0 and 2 give 1 | 4 = 5, sent as a single
        // notice.
        frameSlots |= static_cast<std::uint16_t>(1U << (c.offset() / FrameBytes));
    }
    emit changed(DocumentChange::frames(pet, frameSlots));
}

void PetDocument::notifyParams(int pet, int first, int last) {
    emit changed(DocumentChange::params(pet, first, last));
}

void PetDocument::notifyParams(int pet, const std::vector<ByteChange>& changes) {
    // In offset order: the first and last changed.
    notifyParams(pet, changes.front().offset(), changes.back().offset());
}

void PetDocument::setParamByte(int pet, int offset, std::uint8_t value, const QString& what) {
    assert(PetTable::validPet(pet) && offset >= 0 && offset < ParamBytes);
    editBytes(Area::Param, pet, offset, &value, 1, what);
}

void PetDocument::setParamWord(int pet, int offset, std::uint16_t value, const QString& what) {
    assert(PetTable::validPet(pet) && offset >= 0 && offset + 1 < ParamBytes);
    // Low byte first: 0x1234 puts 0x34 at `offset` and 0x12 after it. If one of the two is
    // unchanged, the step keeps just the other.
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    editBytes(Area::Param, pet, offset, bytes, 2, what);
}

void PetDocument::setParamBlock(int pet, const ParamBlock& block, const QString& what) {
    assert(PetTable::validPet(pet));
    editBytes(Area::Param, pet, 0, block.data(), ParamBytes, what);
}

void PetDocument::setFrame(int pet, int slot, const FrameData& frame, const QString& what) {
    assert(PetTable::validPet(pet) && slot >= 0 && slot < FrameCount);
    editBytes(Area::Image, pet, FrameBytes * slot, frame.data(), FrameBytes, what);
}

void PetDocument::setImage(int pet, const ImageBlock& image, const QString& what) {
    assert(PetTable::validPet(pet));
    editBytes(Area::Image, pet, 0, image.data(), ImageBytes, what);
}

void PetDocument::replacePets(const PetTable& table, int petAfter, const QString& what,
                              int petBefore) {
    PetTable& t = data_->pets;
    // Held here until a difference is known to exist; if there is none, the group is simply freed.
    auto step =
        std::make_unique<Group>(*this, petAfter, petBefore != 0 ? petBefore : petAfter, what);
    // A raised count comes first, so that the new pets are there when their
    // bytes are shown; undone, it goes last.
    const int countBefore = t.PetCount;
    if (table.PetCount != countBefore) {
        t.PetCount = table.PetCount;
        // Not lost: the group passed as parent owns it.
        new Step(*this, Area::Count, 0, {}, countBefore, table.PetCount, what, step.get());
    }
    // The notices wait in these lists until the whole table is written and the step pushed, so
    // that no view reads a half-replaced table.
    std::vector<std::pair<int, std::vector<ByteChange>>> changedImages;
    std::vector<std::pair<int, std::vector<ByteChange>>> changedParams;
    // Runs to MaxPet, not to the count, so rows beyond the count are made equal to `table` too.
    for (int pet = 1; pet <= MaxPet; ++pet) {
        const auto p = static_cast<std::size_t>(pet);
        for (const Area area : {Area::Param, Area::Image}) {
            std::uint8_t* bytes = area == Area::Param ? t.PetParam[p].data() : t.PetImage[p].data();
            const std::uint8_t* wanted =
                area == Area::Param ? table.PetParam[p].data() : table.PetImage[p].data();
            const int n = area == Area::Param ? ParamBytes : ImageBytes;
            std::vector<ByteChange> changes;
            for (int i = 0; i < n; ++i) {
                if (bytes[i] != wanted[i]) {
                    changes.push_back({static_cast<std::uint8_t>(i & 0xFF),
                                       static_cast<std::uint8_t>(i >> 8), bytes[i], wanted[i]});
                    bytes[i] = wanted[i];
                }
            }
            if (changes.empty()) {
                continue;
            }
            if (area == Area::Param) {
                // Copied, since the step below takes the original list.
                changedParams.emplace_back(pet, changes);
            } else {
                changedImages.emplace_back(pet, changes);
            }
            new Step(*this, area, pet, std::move(changes), 0, 0, what, step.get());
        }
    }
    if (step->childCount() == 0) {
        return;
    }
    history_->push(step.release());
    // The count is told first, so that views can have their rows before the notices for new pets
    // arrive.
    if (t.PetCount != countBefore) {
        emit changed(DocumentChange::of(DocumentChange::Count));
    }
    for (const auto& [pet, changes] : changedParams) {
        notifyParams(pet, changes);
    }
    for (const auto& [pet, changes] : changedImages) {
        emitFramesChanged(pet, changes);
    }
}

void PetDocument::setPetCount(int count, const QString& what) {
    assert(count >= 1 && count <= MaxPet);
    const int before = data_->pets.PetCount;
    if (count != before) {
        // Only the count is written. Lowering it from 5 to 3 leaves the bytes of pets 4 and 5 in
        // the table, where a raise or an undo finds them again.
        data_->pets.PetCount = static_cast<std::int16_t>(count);
        history_->push(new Step(*this, Area::Count, 0, {}, before, count, what));
    }
    emit changed(DocumentChange::of(DocumentChange::Count));
}

// Puts back stored values rather than toggling them, and sends the same notices as the edit did.
// `showPet` is false for a part of a group, which would otherwise move through each pet it
// changed.
void PetDocument::applyStep(Area area, int pet, const std::vector<ByteChange>& changes,
                            bool forward, bool showPet) {
    PetTable& t = data_->pets;
    std::uint8_t* bytes = area == Area::Param ? t.PetParam[static_cast<std::size_t>(pet)].data()
                                              : t.PetImage[static_cast<std::size_t>(pet)].data();
    for (const ByteChange& c : changes) {
        bytes[c.offset()] = forward ? c.after : c.before;
    }
    if (area == Area::Param) {
        notifyParams(pet, changes);
    } else {
        emitFramesChanged(pet, changes);
    }
    // Show the pet the step changed, as a move there would.
    if (showPet && pet >= 1 && pet <= t.PetCount) {
        // This also sets PetNo again if the bytes just written brought back a different number.
        setCurrentPet(pet);
    }
}

// Runs inside undo and redo, so unlike setPetCount() it must not push a step.
void PetDocument::applyCount(int count) {
    data_->pets.PetCount = static_cast<std::int16_t>(count);
    emit changed(DocumentChange::of(DocumentChange::Count));
}

void PetDocument::setCurrentPet(int pet) {
    assert(PetTable::validPet(pet));
    PetTable& t = data_->pets;
    // Compared before CurPet is overwritten below.
    const bool moved = pet != t.CurPet;
    t.CurPet = static_cast<std::int16_t>(pet);
    // Starts with no kind when the pet was current already. Moving from 3 to 5, where PetNo still
    // holds 3, gives CurrentPet | Params = 17 over the two bytes of PetNo; choosing 5 again then
    // sends nothing.
    DocumentChange change = DocumentChange::of(moved ? DocumentChange::CurrentPet : 0, pet);
    if (t.paramWord(pet, Field::PetNo) != pet) {
        t.setParamWord(pet, Field::PetNo, static_cast<std::uint16_t>(pet));
        change.kinds |= DocumentChange::Params;
        change.first = Field::PetNo;
        change.last = Field::PetNo + 1;
    }
    if (change.kinds != 0) {
        emit changed(change);
    }
}

// Sets the number without making the pet current, and is silent when it is right already.
void PetDocument::writePetNo(int pet) {
    PetTable& t = data_->pets;
    if (t.paramWord(pet, Field::PetNo) != pet) {
        t.setParamWord(pet, Field::PetNo, static_cast<std::uint16_t>(pet));
        notifyParams(pet, Field::PetNo, Field::PetNo + 1);
    }
}

void PetDocument::replaceTable(const PetTable& table, const std::string& dataPath) {
    data_->pets = table;
    tableIsNew(dataPath);
}

void PetDocument::newFile() {
    data_->pets = *makeStartupTable();
    tableIsNew({});
}

void PetDocument::restore(const PetTable& table, const std::string& dataPath) {
    data_->pets = table;
    tableIsNew(dataPath, false);
}

// Call it once data_->pets holds the new table: the Table notice at the end makes views read it.
void PetDocument::tableIsNew(const std::string& dataPath, bool saved) {
    data_->DataPath = dataPath;
    hasTitle_ = true;
    history_->clear(); // leaves an empty history's clean state as it was
    if (saved) {
        // A restore leaves the history empty but not clean, and clear() does not mend that.
        // Without this call, a file opened next would count as modified.
        history_->setClean();
    } else {
        history_->resetClean(); // no state of the new history is the saved one
    }
    // Done before the Table notice, so that views rebuilding on it do not find a drawing made for
    // the old table.
    clearDraft();
    emit changed(DocumentChange::of(DocumentChange::Table));
}

void PetDocument::setDraft(int pet, const ImageBlock& image) {
    assert(PetTable::validPet(pet));
    // There is one draft at a time: a new one replaces the last, even when that was for another
    // pet.
    draft_ = Draft{pet, image};
    emit changed(DocumentChange::of(DocumentChange::Draft, pet));
}

void PetDocument::clearDraft() {
    if (draft_) {
        draft_.reset();
        // This notice carries pet 0, not the pet the draft was for.
        emit changed(DocumentChange::of(DocumentChange::Draft));
    }
}

Result<void> PetDocument::open(const QString& path) {
    // The decoder changes the table only when the whole file is good, so it
    // reads straight into it; rows and image bytes a file does not cover
    // keep what the table holds.
    if (Result<void> read = LoadCharaFile(path, data_->pets, FileKinds::RegularOnly); !read) {
        return read;
    }
    tableIsNew(path.toStdString());
    return {};
}

Result<void> PetDocument::save(const QString& path) {
    // Encoding also stores the record lengths in the table, and they stay there even if the write
    // then fails.
    const std::vector<std::uint8_t> bytes = encodeForSave();
    Result<void> saved =
        saveFileAtomically(path, QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size())));
    // Only the folder's sync failed: the file holds this table all the same.
    if (saved || saved.error().kind == ErrorKind::NotConfirmedOnDisk) {
        // Marks the present place in the history as saved, keeping its steps. DataPath is not
        // changed here; setDataPath() does that.
        history_->setClean();
    }
    // NotConfirmedOnDisk still reaches the caller as an error, although the document now counts as
    // saved.
    return saved;
}

std::vector<std::uint8_t> PetDocument::encodeForSave() {
    EncodedFile file = encodeRecords(data_->pets);
    // The lengths are the file's own bookkeeping, not an edit: stored beside
    // the history, said once for each pet whose length changed.
    PetTable& t = data_->pets;
    for (std::size_t i = 0; i < file.recordLengths.size(); ++i) {
        // The lengths start with pet 1: recordLengths[0] belongs to pet 1, recordLengths[4] to pet
        // 5.
        const int pet = static_cast<int>(i) + 1;
        if (t.paramWord(pet, Field::RecLen) != file.recordLengths[i]) {
            t.setParamWord(pet, Field::RecLen, file.recordLengths[i]);
            notifyParams(pet, Field::RecLen, Field::RecLen + 1);
        }
    }
    // A member of a local is not moved on return by itself; without std::move the bytes would be
    // copied.
    return std::move(file.bytes);
}

} // namespace mokorin
