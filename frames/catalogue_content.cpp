/*
 * Turns a pet table and a choice of pets and fields into what a catalogue says, and saves the
 * finished document. saveCatalogue hands the choice to the HTML or the PDF writer and touches the
 * path only once all the bytes exist. The HTML writer calls checkCatalogueChoice first and then
 * entries, which depends on that check because it indexes its arrays by the chosen pet numbers.
 * entries files the evolution edges by pet in one pass, then builds a record for each chosen pet,
 * with rowsOf supplying the field rows.
 */
#include "frames/catalogue_content.h"

#include "data/pet_graph.h"
#include "frames/frame_edit.h"
#include "io/evolution_text.h"
#include "io/field_captions.h"
#include "io/field_text.h"
#include "io/file_io.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace mokorin {

std::vector<const PetField*> defaultCatalogueFields() {
    std::vector<const PetField*> fields;
    for (const int offset :
         {Field::Weight, Field::GetupHour, Field::GetupMin, Field::SleepHour, Field::SleepMin}) {
        fields.push_back(petField(offset));
    }
    // One field for each place, told apart by its bit at a shared offset. They are added one after
    // another because rowsOf joins only neighbouring island fields into a single row.
    for (int k = 0; k < PlaceCount; ++k) {
        fields.push_back(petField(Field::GetPlace, placeBit(k)));
    }
    fields.push_back(petField(Field::Jumyo));
    fields.push_back(petField(Field::Nouryoku));
    return fields;
}

QString catalogueTitle(const QString& charaFilePath) {
    return QFileInfo(charaFilePath).fileName();
}

CatalogueChoice defaultCatalogueChoice(const PetTable& table) {
    CatalogueChoice choice;
    // Pets are numbered from 1. A table with a count of zero gives an empty list, which
    // checkCatalogueChoice refuses with NoPets.
    for (int p = 1; p <= table.PetCount; ++p) {
        choice.pets.push_back(p);
    }
    choice.fields = defaultCatalogueFields();
    return choice;
}

// Reports the first flaw found: the scale, then an empty list, then the pets in order. The fields
// are not examined, so the caller must supply valid pointers; rowsOf dereferences them.
Result<void> checkCatalogueChoice(const PetTable& table, const CatalogueChoice& choice) {
    Error e{.kind = ErrorKind::BadCatalogue};
    if (choice.scale < 1 || choice.scale > MaxCatalogueScale) {
        e.flaw = Flaw::OutOfRange;
        e.value = choice.scale;
        e.limit = MaxCatalogueScale;
        return e;
    }
    if (choice.pets.empty()) {
        e.flaw = Flaw::NoPets;
        return e;
    }
    // Indexed by pet number, with slot 0 unused. The range test in the loop must come before the
    // lookup, and it bounds the index only while PetCount is no more than MaxPet.
    std::vector<bool> seen(static_cast<std::size_t>(MaxPet) + 1);
    for (const int pet : choice.pets) {
        if (pet < 1 || pet > table.PetCount) {
            e.flaw = Flaw::PetOutsideCount;
            e.value = pet;
            e.limit = table.PetCount;
            return e;
        }
        // For pets 3, 5, 3 the third one fails with value 3. entries relies on this: it moves a
        // pet's evolution lists out, so a second record for the same pet would find them empty.
        if (seen[static_cast<std::size_t>(pet)]) {
            e.flaw = Flaw::RepeatedPet;
            e.value = pet;
            return e;
        }
        seen[static_cast<std::size_t>(pet)] = true;
    }
    return {};
}

// Only the end of the name counts: "A.HTML" is Html, while "a.html.bak" has no format.
std::optional<CatalogueFormat> catalogueFormatFor(const QString& path) {
    if (path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        return CatalogueFormat::Html;
    }
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        return CatalogueFormat::Pdf;
    }
    return std::nullopt;
}

Result<void> saveCatalogue(const QString& path, CatalogueFormat format, const PetTable& table,
                           const CatalogueChoice& choice, const CatalogueProgress& progress) {
    const Result<QByteArray> bytes = format == CatalogueFormat::Html
                                         ? catalogueHtml(table, choice, progress)
                                         : cataloguePdf(table, choice, progress);
    if (!bytes) {
        return bytes.error();
    }
    return saveFileAtomically(path, *bytes);
}

} // namespace mokorin

namespace mokorin::catalogue {

QString petTitle(int pet) {
    return QStringLiteral("ペット %1").arg(pet);
}
QString evolutionsHeading() {
    return QStringLiteral("進化");
}
QString stonesHeading() {
    return QStringLiteral("ライフストーンで進化");
}
QString fromHeading() {
    return QStringLiteral("進化元");
}
QString defaultTitle() {
    return QStringLiteral("ペット図鑑");
}
QString placesCaption() {
    return QStringLiteral("捕獲場所");
}
QString missingPet(int pet) {
    return QStringLiteral("ペット %1（ありません）").arg(pet);
}

namespace {

// The chosen fields as rows; the islands, check boxes in the windows, read
// better as one row naming those where the pet is caught.
std::vector<Row> rowsOf(const PetTable& table, int pet, const CatalogueChoice& choice) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < choice.fields.size(); ++i) {
        const PetField& field = *choice.fields[i];
        if (field.caption != CaptionKey::Island) {
            rows.push_back(
                {fieldCaption(field), fieldValueText(field, fieldValue(table, pet, field))});
            continue;
        }
        QStringList places;
        // Shares i with the outer loop and swallows the whole run of island fields, keeping the
        // names of those that are set. Island fields separated by another field would give two
        // rows.
        for (; i < choice.fields.size() && choice.fields[i]->caption == CaptionKey::Island; ++i) {
            if (fieldValue(table, pet, *choice.fields[i]) != 0) {
                places << fieldCaption(*choice.fields[i]);
            }
        }
        // The inner loop stops one past the run, and the outer loop adds one again. With islands
        // at 5 to 9, i stops at 10 and goes back to 9, so field 10 is not lost.
        --i;
        rows.push_back({placesCaption(), places.isEmpty() ? QStringLiteral("なし")
                                                          : places.join(QStringLiteral("・"))});
    }
    return rows;
}

} // namespace

std::vector<Entry> entries(const PetTable& table, const CatalogueChoice& choice) {
    std::vector<bool> shown(static_cast<std::size_t>(MaxPet) + 1);
    for (const int pet : choice.pets) {
        shown[static_cast<std::size_t>(pet)] = true;
    }
    // The range test lets this be asked about an edge's target before its dangling flag is looked
    // at.
    const auto isShown = [&](int pet) {
        return pet >= 1 && pet <= MaxPet && shown[static_cast<std::size_t>(pet)];
    };
    // Every edge once, then sorted out by pet: a pet's own lookup would read
    // the whole table for each pet.
    std::vector<std::vector<PetLink>> ways(static_cast<std::size_t>(MaxPet) + 1);
    std::vector<std::vector<PetLink>> stones(static_cast<std::size_t>(MaxPet) + 1);
    std::vector<std::vector<int>> from(static_cast<std::size_t>(MaxPet) + 1);
    for (const EvolutionEdge& edge : evolutionEdges(table)) {
        // One chosen end is enough: a chosen pet also names sources and targets that have no page.
        if (!isShown(edge.from) && !isShown(edge.to)) {
            continue;
        }
        // Stones nobody set lead every pet to pet 1: no evolution to show.
        if (edge.kind == EdgeKind::LifeStone && stonesAsAtStartup(table, {edge.from})) {
            continue;
        }
        // The link belongs to the source's list, and so carries the words for that edge. A
        // dangling target is still listed, but never linked.
        const PetLink link{edge.to, !edge.dangling && isShown(edge.to), edgeLabel(table, edge)};
        auto& list = edge.kind == EdgeKind::Condition ? ways : stones;
        list[static_cast<std::size_t>(edge.from)].push_back(link);
        // A dangling target gets no reverse entry, since it has no record to show one in.
        if (!edge.dangling) {
            from[static_cast<std::size_t>(edge.to)].push_back(edge.from);
        }
    }
    std::vector<Entry> list;
    list.reserve(choice.pets.size());
    for (const int pet : choice.pets) {
        Entry e;
        e.pet = pet;
        const ImageBlock& image = table.PetImage[static_cast<std::size_t>(pet)];
        for (int slot = 0; slot < FrameCount; ++slot) {
            e.frames[static_cast<std::size_t>(slot)] = frameOf(image, slot);
        }
        e.rows = rowsOf(table, pet, choice);
        e.evolutions = std::move(ways[static_cast<std::size_t>(pet)]);
        e.stones = std::move(stones[static_cast<std::size_t>(pet)]);
        std::vector<int>& sources = from[static_cast<std::size_t>(pet)];
        // Not ranges::unique: clang cannot take apart its result with this
        // standard library, and the fuzz build uses clang.
        std::sort(sources.begin(), sources.end());
        // A pet may lead to the same target by a condition and by a stone, so its number can come
        // up twice. unique drops only neighbouring repeats, hence the sort: 7, 3, 7 becomes 3, 7.
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        for (const int source : sources) {
            e.from.push_back({source, isShown(source), {}});
        }
        list.push_back(std::move(e));
    }
    return list;
}

} // namespace mokorin::catalogue
