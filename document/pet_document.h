#pragma once
// The one writer of the pet table. Windows read the table through it, change
// it only through its operations, and refresh from its signals. Every edit
// that changes a byte is one undo step; moving between pets and the PetNo a
// move writes are not edits.

#include "data/frame_pixels.h"
#include "data/module1.h"
#include "data/pet_table.h"
#include "data/result.h"
#include "document/document_change.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QUndoStack;

namespace mokorin {

class PetDocument : public QObject {
    Q_OBJECT
  public:
    // The start-up state: every row's defaults, one pet, pet 1 current.
    explicit PetDocument(QObject* parent = nullptr);
    ~PetDocument() override;

    const PetTable& pets() const { return data_->pets; }
    int petCount() const { return data_->pets.PetCount; }
    int currentPet() const { return data_->pets.CurPet; }
    const std::string& dataPath() const { return data_->DataPath; }
    const std::string& selPath() const { return data_->SelPath; }

    // Edits. `what` names the step in the undo menu ("体重").
    void setParamByte(int pet, int offset, std::uint8_t value, const QString& what);
    void setParamWord(int pet, int offset, std::uint16_t value, const QString& what);
    // The whole block as one step; only the bytes that differ are kept. Sends
    // a Params notice even when no byte differs: a committed block is shown
    // again.
    void setParamBlock(int pet, const ParamBlock& block, const QString& what);
    void setFrame(int pet, int slot, const FrameData& frame, const QString& what);
    // All nine frames as one step.
    void setImage(int pet, const ImageBlock& image, const QString& what);
    // Every pet's parameters and frames, and the count, as in `table`, as one
    // step (copying, renumbering or pasting pets); the current pet stays. Redoing it
    // shows `petAfter`, undoing it `petBefore` (a renumbered pet's two
    // numbers; 0 = the same as `petAfter`).
    void replacePets(const PetTable& table, int petAfter, const QString& what, int petBefore = 0);
    // Sends a Count notice even when the count stays: accepting a count always
    // refills the lists. A step only when it changes.
    void setPetCount(int count, const QString& what);

    // Not edits. A pet made current gets its own number as PetNo: one
    // notice says both, so choosing a pet anywhere reaches the document once.
    void setCurrentPet(int pet);
    // A shown pet's PetNo is its own number.
    void writePetNo(int pet);
    void setSelPath(const std::string& path) { data_->SelPath = path; }
    void setDataPath(const std::string& path) { data_->DataPath = path; }
    // Reads a character file (regular files only). On success the table is
    // replaced, `path` becomes the overwrite target and the history starts
    // afresh; a damaged or unreadable file changes nothing.
    Result<void> open(const QString& path);
    // After a good read: the new table, its path; the history starts afresh.
    void replaceTable(const PetTable& table, const std::string& dataPath);
    // 新規作成: the start-up table, no overwrite target, the history empty.
    void newFile();
    // A table brought back from a recovery file: a fresh history that never
    // reaches a clean state, so the document stays modified until saved.
    void restore(const PetTable& table, const std::string& dataPath);
    // Writes pets 1..PetCount to `path`; the previous file survives any
    // failure but NotConfirmedOnDisk. Stores each pet's record length in its
    // block (the file's own rule); the history stays, and the state it is in
    // becomes the saved one when the file is in place.
    Result<void> save(const QString& path);
    // The file's bytes, storing the record lengths as save() does.
    std::vector<std::uint8_t> encodeForSave();

    QUndoStack& history() { return *history_; }
    // Modified exactly while the history is away from its saved state: an
    // undo back to it leaves the document unmodified again. Moves and the
    // PetNo they write are not edits and do not count.
    bool isModified() const;
    // False only for the start-up table: no file opened, no 新規作成, no
    // recovery. Windows name such a document by the program alone.
    bool hasTitle() const { return hasTitle_; }
    // A document of 新規作成 (or a restored one that had no file) becomes
    // the file of its first save; the start-up table does not.
    bool takesPathOfFirstSave() const { return hasTitle_ && data_->DataPath.empty(); }

    // A drawing a window holds for `pet` but has not handed over yet (the
    // painter's frames before OK). Not an edit and not in the table; the
    // recovery keeps it as if it had been handed over, so that a crash
    // loses no stroke. Dropped with the table when another one comes.
    struct Draft {
        int pet;
        ImageBlock image;
    };
    void setDraft(int pet, const ImageBlock& image);
    void clearDraft();
    const std::optional<Draft>& draft() const { return draft_; }
    // Changes a crash would lose: unsaved edits or a drawing not handed over.
    bool hasUnsavedWork() const { return isModified() || draft_.has_value(); }

    // For tests that arrange a table behind every view's back: no signal, no
    // step.
    Module1& unobserved() { return *data_; }

  signals:
    // Every change, a view's own included, as it happens.
    void changed(const mokorin::DocumentChange& change);

  private:
    class Step;
    class Group;
    friend class Step;
    friend class Group;
    struct ByteChange {
        std::uint8_t offset_lo, offset_hi; // packed: a step keeps only what it changed
        std::uint8_t before, after;
        int offset() const { return offset_lo | (offset_hi << 8); }
    };
    enum class Area : std::uint8_t { Param, Image, Count };

    void editBytes(Area area, int pet, int offset, const std::uint8_t* values, int n,
                   const QString& what);
    // The table holds a new file's pets: not a step, and no step before it
    // stays; `saved`: the table is as its file holds it.
    void tableIsNew(const std::string& dataPath, bool saved = true);
    void applyStep(Area area, int pet, const std::vector<ByteChange>& changes, bool forward,
                   bool showPet);
    void applyCount(int count);
    void emitFramesChanged(int pet, const std::vector<ByteChange>& changes);
    void notifyParams(int pet, int first, int last);
    void notifyParams(int pet, const std::vector<ByteChange>& changes);

    std::unique_ptr<Module1> data_;
    std::unique_ptr<QUndoStack> history_;
    bool hasTitle_ = false;
    std::optional<Draft> draft_;
};

} // namespace mokorin
