// catalogue: a page for each pet as HTML or PDF, written by the same code as
// the editor's, so the same choice gives the same bytes.

#include "tools/mkctool/commands.h"

#include "data/pet_list.h"
#include "frames/catalogue.h"
#include "frames/sheet.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "io/field_text.h"

#include <QStringList>

namespace mokorin::mkctool {

// Checks what it can from the arguments alone, then reads the table, then resolves the pets and
// writes. Every refusal of an argument comes before saveCatalogue(), so a wrong argument leaves no
// output.
int runCatalogue(const QString& path, const std::optional<QString>& outPath,
                 const std::optional<QString>& petsText, const std::optional<QString>& fieldsText,
                 const std::optional<QString>& scaleText, bool animations) {
    if (!outPath) {
        return fail(QStringLiteral("-o OUT.html か -o OUT.pdf で書き出す先を指定してください。"));
    }
    // The ending of the output name alone decides between HTML and PDF.
    const std::optional<CatalogueFormat> format = catalogueFormatFor(*outPath);
    if (!format) {
        return fail(QStringLiteral("書き出す先は .html か .pdf で終わる名前にしてください: %1")
                        .arg(*outPath));
    }
    CatalogueChoice choice;
    choice.animations = animations;
    if (scaleText) {
        const std::optional<int> scale = parsePlainNumber(*scaleText);
        if (!scale || *scale < 1 || *scale > MaxCatalogueScale) {
            return fail(QStringLiteral("--scale は 1〜%1 の整数で指定してください: %2")
                            .arg(MaxCatalogueScale)
                            .arg(*scaleText));
        }
        choice.scale = *scale;
    }
    choice.fields = defaultCatalogueFields();
    // A given list replaces the default fields instead of adding to them, and keeps the order
    // given. Empty parts are skipped, so "a,,b" names two fields, and spaces around a name are
    // ignored. The first unknown name ends the command.
    if (fieldsText) {
        choice.fields.clear();
        for (const QString& name : fieldsText->split(u',', Qt::SkipEmptyParts)) {
            const PetField* field = fieldNamed(name.trimmed());
            if (!field) {
                return fail(QStringLiteral("--fields: 知らない項目です: %1").arg(name.trimmed()));
            }
            choice.fields.push_back(field);
        }
    }
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    if (petsText) {
        const QByteArray bytes = petsText->toUtf8();
        // Parsed only after loading, because the valid numbers depend on the table's pet count.
        // The view points into `bytes`, which must live until the parse is done.
        const Result<std::vector<int>> pets = parsePetList(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            table->PetCount);
        if (!pets) {
            return fail(QStringLiteral("--pets %1: %2").arg(*petsText, errorText(pets.error())));
        }
        choice.pets = *pets;
    } else {
        choice.pets = defaultCatalogueChoice(*table).pets;
    }
    choice.title = catalogueTitle(path);
    if (const Result<void> saved = saveCatalogue(*outPath, *format, *table, choice); !saved) {
        // BadCatalogue is reported by its own text alone; other errors go through failSave(),
        // which is also given the output path.
        return saved.error().kind == ErrorKind::BadCatalogue ? fail(errorText(saved.error()))
                                                             : failSave(*outPath, saved.error());
    }
    return Success;
}

} // namespace mokorin::mkctool
