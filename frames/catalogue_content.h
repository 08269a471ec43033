#pragma once
// What a catalogue says about each pet, worked out once for both of its
// forms (HTML and the painted pages): rows of chosen fields, evolutions in
// words and the pets they link.

#include "data/frame_pixels.h"
#include "frames/catalogue.h"

#include <QString>

#include <array>
#include <vector>

namespace mokorin::catalogue {

struct Row {
    QString caption;
    QString value;
};

// A pet another one names: linked when the catalogue has its page.
struct PetLink {
    int pet = 0;
    bool linked = false;
    QString words; // the condition or the stone; empty for 進化元
};

struct Entry {
    int pet = 0;
    std::array<FrameData, FrameCount> frames{};
    std::vector<Row> rows;
    std::vector<PetLink> evolutions; // through the three conditions
    std::vector<PetLink> stones;     // through the life stones
    std::vector<PetLink> from;       // pets evolving into it, each once
};

// The section headings, shared so both forms say the same.
QString petTitle(int pet);   // "ペット 12"
QString evolutionsHeading(); // 進化
QString stonesHeading();     // ライフストーンで進化
QString fromHeading();       // 進化元
QString defaultTitle();      // the heading of a catalogue without a title
QString placesCaption();     // the capture places' row
QString missingPet(int pet); // a target above the count

// Every chosen pet's entry, in the choice's order. The choice must have
// passed checkCatalogueChoice.
std::vector<Entry> entries(const PetTable& table, const CatalogueChoice& choice);

} // namespace mokorin::catalogue
