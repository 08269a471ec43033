#pragma once
// A catalogue of pets: a page for each chosen pet with its frames, chosen
// fields and evolutions, as one self-contained HTML file or an A4 PDF. No
// widgets: the editor runs it on a worker thread behind a progress dialog,
// and mkctool writes the same bytes for the same choice.

#include "data/field_map.h"
#include "data/pet_table.h"
#include "data/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mokorin {

inline constexpr int DefaultCatalogueScale = 4;
inline constexpr int MaxCatalogueScale = 16;

struct CatalogueChoice {
    std::vector<int> pets;               // in the order shown, each once
    std::vector<const PetField*> fields; // of petFields(), in the order shown
    int scale = DefaultCatalogueScale;   // screen pixels a dot in the HTML, 1..MaxCatalogueScale
    bool animations = false;             // the preview's six animations as GIFs (HTML only)
    QString title;                       // the heading; empty for a plain one
};

// Weight, waking and sleeping times, the capture places, lifespan and
// ability (evolutions are always shown).
std::vector<const PetField*> defaultCatalogueFields();
// The heading of a file's catalogue: its name without the folder. The editor
// and mkctool both use it, so both write the same bytes.
QString catalogueTitle(const QString& charaFilePath);
// Every pet of the table with the default fields.
CatalogueChoice defaultCatalogueChoice(const PetTable& table);

// Told after each pet is done (`done` of `total`); returning false stops the
// run, which then fails with Cancelled. May be called on a worker thread.
using CatalogueProgress = std::function<bool(int done, int total)>;

// BadCatalogue when the choice does not fit the table (see data/result.h).
Result<void> checkCatalogueChoice(const PetTable& table, const CatalogueChoice& choice);

// The HTML: UTF-8, well-formed as XML, nothing fetched from elsewhere.
Result<QByteArray> catalogueHtml(const PetTable& table, const CatalogueChoice& choice,
                                 const CatalogueProgress& progress = {});

// The PDF: A4 portrait, several pets a page, numbered pages, the same bytes
// for the same choice. Needs a QGuiApplication (fonts).
Result<QByteArray> cataloguePdf(const PetTable& table, const CatalogueChoice& choice,
                                const CatalogueProgress& progress = {});

enum class CatalogueFormat : std::uint8_t { Html, Pdf };
// By the name's ending (.html, .htm or .pdf, any case); nullopt for another.
std::optional<CatalogueFormat> catalogueFormatFor(const QString& path);

// Writes the catalogue and saves it through saveFileAtomically: a refused
// choice, a cancelled run or a failed save leaves no file.
Result<void> saveCatalogue(const QString& path, CatalogueFormat format, const PetTable& table,
                           const CatalogueChoice& choice, const CatalogueProgress& progress = {});

} // namespace mokorin
