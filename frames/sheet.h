#pragma once
// A contact sheet: every pet's nine frames on one picture, one row per pet
// under a row of captions.

#include "data/pet_table.h"

#include <QImage>

namespace mokorin {

// Frames drawn `scale` points per frame pixel (1 or more). A null image when
// the sheet is too large to allocate.
QImage drawSheet(const PetTable& table, int scale);

} // namespace mokorin
