#pragma once
// A small file for the catalogue's tests: three pets with frames whose dots
// are known, fields set, and evolutions of every kind (a condition, a life
// stone, a target above the count).

#include "data/field_map.h"
#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "frames/frame_edit.h"

#include <QImage>

#include <memory>

namespace mokorin::test {

// Pet p's frame `slot`: an uneven pattern no two frames share, so a picture
// of it is found in a screenshot in one place only. Pet 1's front frame has
// a solid 4 x 4 block in its top-left corner besides.
inline bool catalogueDot(int pet, int slot, int x, int y) {
    if (pet == 1 && slot == 0 && x < 4 && y < 4) {
        return true;
    }
    return (x * 7 + y * 3 + pet * 5 + slot * 11) % 9 < 2 + (x + y + pet) % 2;
}

inline void setCatalogueField(PetTable& t, int pet, const char* name, int value) {
    setFieldValue(t, pet, *petFieldNamed(name), value);
}

inline std::unique_ptr<PetTable> catalogueTable() {
    auto t = makeStartupTable();
    t->PetCount = 3;
    for (int p = 1; p <= 3; ++p) {
        for (int slot = 0; slot < FrameCount; ++slot) {
            for (int y = 0; y < FrameSide; ++y) {
                for (int x = 0; x < FrameSide; ++x) {
                    setFramePixel(t->PetImage[static_cast<std::size_t>(p)], slot, x, y,
                                  catalogueDot(p, slot, x, y));
                }
            }
        }
        setCatalogueField(*t, p, "Weight", 10 + p);
        // No life stones but those set below.
        for (int s = 1; s <= 3; ++s) {
            setCatalogueField(*t, p, ("LSShinka." + std::to_string(s)).c_str(), 0);
        }
    }
    setCatalogueField(*t, 1, "GetupHour", 7);
    setCatalogueField(*t, 1, "GetPlace.2", 1);
    setCatalogueField(*t, 1, "Nouryoku", 1);
    setCatalogueField(*t, 1, "ShinkaCond.1.ShinkaPet", 2);
    setCatalogueField(*t, 1, "ShinkaCond.1.Chinou", 50);
    setCatalogueField(*t, 1, "ShinkaCond.1.CondFlags.Chinou", 1);
    setCatalogueField(*t, 2, "LSShinka.1", 3);
    setCatalogueField(*t, 2, "LSUse.1", 12);
    setCatalogueField(*t, 3, "ShinkaCond.1.ShinkaPet", 9);
    return t;
}

// The frame as the HTML shows it: `scale` pixels a dot, black on white.
inline QImage cataloguePicture(int pet, int slot, int scale) {
    QImage image(FrameSide * scale, FrameSide * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y,
                           catalogueDot(pet, slot, x / scale, y / scale) ? qRgb(0, 0, 0)
                                                                         : qRgb(255, 255, 255));
        }
    }
    return image;
}

// Where `pattern` appears pixel for pixel in `picture`; (-1, -1) if nowhere.
inline QPoint findExactly(const QImage& picture, const QImage& pattern) {
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QImage q = pattern.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + q.height() <= p.height(); ++y) {
        for (int x = 0; x + q.width() <= p.width(); ++x) {
            bool same = true;
            for (int dy = 0; same && dy < q.height(); ++dy) {
                const auto* a = reinterpret_cast<const QRgb*>(p.constScanLine(y + dy)) + x;
                const auto* b = reinterpret_cast<const QRgb*>(q.constScanLine(dy));
                for (int dx = 0; dx < q.width(); ++dx) {
                    if ((a[dx] & 0xFFFFFF) != (b[dx] & 0xFFFFFF)) {
                        same = false;
                        break;
                    }
                }
            }
            if (same) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

} // namespace mokorin::test
