#pragma once
// How every reader and writer reports failure: a value or an Error. An Error
// says what went wrong and where, never in words; the sentences shown to
// people are made where they are shown (io/error_text.h).

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace mokorin {

enum class ErrorKind : std::uint8_t {
    // Opening and reading.
    NotFound,       // nothing under that name (a link to nothing included)
    NotRegularFile, // a folder, device or FIFO where only regular files are read
    Unreadable,     // exists but cannot be opened
    ReadFailed,     // opened, then a read failed
    TooLarge,       // over `limit` bytes; `value` is the size when it was known, else 0
    // Contents.
    Damaged,           // a character file; `flaw` says how
    DamagedRecovery,   // a recovery file: NotRecovery, BadChecksum, NoPets or TooManyPets
    UnsupportedFormat, // a picture in none of the formats read
    DamagedPicture,    // a picture whose headers or data do not hold together
    PictureTooLarge,   // wider or taller than `limit` points; `value` the larger side
    BadJson,           // a JSON value; `flaw` says what it should be, `detail` its path
    UnfitPicture,      // a good picture that is not the frames it should be; `flaw` says how
    BadTable,          // a table of pets as text; `flaw` says how, `offset` its line (from 1)
    BadPaste,     // text pasted onto the parameter table: BadTable's flaws and the paste's own, by
                  // `pet` and field (`detail`, the field's name) rather than by column
    BadPetList,   // a list of pets typed as "3,5-9" (data/pet_list.h)
    BadMerge,     // pets carried into a table (data/pet_merge.h): NothingToPaste, NoPlace or
                  // TooManyPets
    BadPetClip,   // pets on the clipboard (io/pet_clip.h): NotPetClip, NoPets, TooManyPets,
                  // PetOutsideCount (the old number as `value`) or SizeDiffers
    BadCatalogue, // a catalogue's choice (frames/catalogue.h): NoPets, PetOutsideCount (the pet as
                  // `value`, the count as `limit`), RepeatedPet (`value`) or OutOfRange (a
                  // picture scale of `value` outside 1..`limit`)
    Cancelled,    // stopped on request before anything was written
    // Saving.
    EncodeFailed,  // a picture could not be encoded; `detail` the writer's words
    BadName,       // the name does not survive being turned into bytes
    BadTarget,     // the target is not a regular file
    DanglingLink,  // the target is a link to nothing
    TargetUnknown, // the target could not be examined
    CreateFailed,  // the temporary file could not be made
    WriteFailed,
    SyncFailed,
    CloseFailed,
    RenameFailed,
    // Only the folder's sync after the rename failed: the new file IS in
    // place, but may not have reached the disk.
    NotConfirmedOnDisk,
};

// What exactly is wrong, for Damaged, BadJson, BadTable, UnfitPicture and
// PictureTooLarge.
enum class Flaw : std::uint8_t {
    None,
    // Damaged. `offset` is where in the file the trouble starts.
    ShortHeader,   // fewer than `limit` bytes of header
    NoPets,        // a pet count of 0
    TooManyPets,   // a pet count of `value`, above `limit`
    ShortParams,   // the file ends inside `pet`'s parameter block
    ShortImage,    // the file ends inside `pet`'s image stream
    ImageOverflow, // `pet`'s image stream writes past `limit` bytes
    // Damaged, for a recovery file.
    NotRecovery, // not a recovery file of this version, or not its size
    BadChecksum, // the contents do not match their checksum
    // BadJson.
    NotInteger,  // should be a whole number from `value` to `limit`
    NotHex,      // should be `limit` hexadecimal digits
    NotArray,    // should be an array of at most `limit` entries (0: any number)
    NotObject,   // should be an object
    NotFrame,    // should be an array of `limit` rows
    NotFrameRow, // should be `limit` characters of '#' and '.'
    RepeatedPet, // `pet` has an entry already (BadTable: on line `value`)
    // BadTable. `offset` is the line, `detail` the column where one is concerned.
    MalformedLine,    // a quote inside an unquoted cell, text after a closing quote, or a
                      // quote never closed (the line where it opens)
    CellCountDiffers, // `value` cells where the header row has `limit`
    UnknownColumn,    // no field has that name
    RepeatedColumn,   // the column is in the header row already
    NoPetColumn,      // the header row has no "pet"
    EmptyCell,        // should be a whole number from `value` to `limit`
    NotWholeNumber,   // should be a whole number from `value` to `limit`
    OutOfRange,       // `value` is above `limit` or below 0
    PetOutsideCount,  // pet `value` where the pets are 1 to `limit`
    // BadPaste only.
    NothingToPaste, // no rows
    NoPlace,        // no cell chosen to paste onto
    PastLastColumn, // a row runs past the table's last column
    NotAField,      // a cell over a column of no field (the number, the front frame)
    // UnfitPicture. `width` and `height` are the picture's size.
    NotPetRow,         // not 144 s x 16 s for a whole s from 1 to `limit`
    NoSheetLayout,     // no layout recorded and no scale given
    BadSheetLayout,    // a layout record that is not one of ours; `detail` its key
    SheetScaleDiffers, // a scale of `value` asked for, `limit` recorded
    SheetFirstDiffers, // a first pet of `value` asked for, `limit` recorded
    SheetSizeDiffers,  // the recorded layout makes `value` x `limit`
    NotSheetAtScale,   // no sheet of whole rows at a scale of `value`
    PetPastCount,      // shows pets up to `value`; the file has `limit`
    // PictureTooLarge.
    TooManyMegabytes, // `value` MB once decoded, above the reader's `limit`
    // BadPetClip.
    NotPetClip,  // no magic of ours, or a version this editor does not read (`value`)
    SizeDiffers, // `value` bytes where the count makes `limit`
};

struct Error {
    ErrorKind kind = ErrorKind::Damaged;
    Flaw flaw = Flaw::None;
    int pet = 0;              // the pet concerned; 0 = none
    std::int64_t offset = -1; // a position in the file; -1 = none
    std::int64_t value = 0;   // a number found (a count, a size)
    std::int64_t limit = 0;   // the bound it broke
    int systemError = 0;      // errno, when the system said why; 0 = none
    std::string detail = {};  // the system's own text, a JSON path or a layout key (UTF-8)
    std::string cell = {};    // a table's cell as written, when its value is refused
    int width = 0;            // a picture's size, when it does not fit
    int height = 0;
};

// A value of T, or the Error that prevented it.
template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

  private:
    std::variant<T, Error> state_;
};

// Success with nothing to return (`return {};`), or an Error.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    const Error& error() const {
        assert(!ok());
        return *error_;
    }

  private:
    std::optional<Error> error_;
};

} // namespace mokorin
