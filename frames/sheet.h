#pragma once
// Contact sheets: pets' nine frames on one picture, one row per pet under a
// row of captions. Each sheet records its layout as text, which PNG keeps,
// so that a sheet edited in a paint program reads back into the pets it
// shows.

#include "data/pet_table.h"
#include "data/result.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace mokorin {

// A number written in plain decimal digits (at most six): "+1", " 1" and
// "1.0" are mistakes worth reporting rather than guessing at.
std::optional<int> parsePlainNumber(const QString& text);

inline constexpr int DefaultSheetScale = 4;
inline constexpr int MaxSheetScale = 16;
inline constexpr int DefaultPetsPerPage = 100;
// Above the tallest sheet drawn: 500 pets at scale 16.
inline constexpr int MaxSheetSide = 1 << 17;

// What a sheet shows, and how large.
struct SheetLayout {
    int scale = DefaultSheetScale; // sheet points per frame point, across and down
    int firstPet = 1;
    int lastPet = 1;
    int petCount = 1; // the file's, when the sheet was drawn
    bool operator==(const SheetLayout&) const = default;
};

// A file of `petCount` pets cut into pages of `perPage` pets.
std::vector<SheetLayout> sheetPages(int petCount, int scale, int perPage);

// The name of page `page` (from 1) of `pages`: `path` itself for a single
// page, else "-N" before the extension, N padded with zeros to the width of
// `pages` so that the names sort in order ("out.png" → "out-01.png").
QString sheetPagePath(const QString& path, int page, int pages);

QSize sheetSize(const SheetLayout& layout);

// Pets `firstPet` to `lastPet` of `table`, with the layout recorded as text.
// A null image when the sheet is too large to allocate.
QImage drawSheet(const PetTable& table, const SheetLayout& layout);

// The layout a sheet records, or none when it records nothing. A record
// that is partial or not one drawSheet writes is refused (BadSheetLayout).
Result<std::optional<SheetLayout>> recordedSheetLayout(const QImage& sheet);

// What to assume of a sheet that records no layout; a sheet that records
// one must agree with what is given.
struct SheetHints {
    std::optional<int> scale = {};    // 1 to MaxSheetScale
    std::optional<int> firstPet = {}; // 1 or more; 1 when not given
};

// Reads every frame the sheet shows into `table`, a point black when the
// centre of its block is opaque exact black. Only frames whose pixels change
// are written, with the header 16, 0, 16, 0; others keep every byte. A sheet
// that does not fit (its size, its layout, pets past the table's count) is
// refused whole (UnfitPicture) and nothing is written. Returns the number of
// frames changed.
Result<int> importSheet(PetTable& table, const QImage& sheet, const SheetHints& hints = {});

// The largest page drawSheet makes: 500 pets at scale 16.
QSize largestSheetSize();

// A sheet's picture file, for importSheet. A picture wider or taller than
// largestSheetSize() is refused from its header, before anything is decoded,
// and again once decoded where the header did not tell (PictureTooLarge).
// A PNG comes back as its black points only (see decodeBlackMask), read a
// row at a time, so that the largest page costs tens of megabytes; other
// formats are decoded whole, up to MaxWholeSheetMegabytes.
Result<QImage> loadSheet(const QString& path);
inline constexpr int MaxWholeSheetMegabytes = 96;

} // namespace mokorin
