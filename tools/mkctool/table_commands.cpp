// Pets as a table, one row each, for spreadsheets: table writes it and
// table-import reads an edited one back; merge carries pets between files.

#include "tools/mkctool/commands.h"

#include "data/pet_list.h"
#include "data/pet_merge.h"
#include "data/table_import.h"
#include "data/table_text.h"
#include "frames/sheet.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "io/file_io.h"

#include <map>
#include <string_view>

namespace mokorin::mkctool {

namespace {

// A full 500-pet table is some 100 KB; far more is not a table of pets.
constexpr qint64 MaxTableBytes = 64 * 1024 * 1024;

} // namespace

// Loads the file into a fresh start-up table and prints it to standard output; nothing is written
// to disk. The flag changes only the separator, a tab or a comma.
int runTable(const QString& path, bool tsv) {
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    const std::string text = tableToText(*table, tsv ? TableSeparator::Tab : TableSeparator::Comma);
    if (!writeStdout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))) {
        return fail(QStringLiteral("標準出力に書き込めません。"));
    }
    return Success;
}

// All changes are made to the table in memory, and WriteCharaFile is reached only when loading,
// parsing and applying have all succeeded. A bad table therefore leaves the character file as it
// was.
int runTableImport(const QString& path, const QString& tablePath,
                   const std::optional<QString>& outPath) {
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    const Result<QByteArray> file = readWholeFile(tablePath, MaxTableBytes);
    if (!file) {
        return failRead(tablePath, file.error());
    }
    // The view points into the buffer of `file` and copies nothing, so `file` has to outlive the
    // parsing.
    const Result<TableText> text =
        parseTableText(std::string_view(file->constData(), static_cast<std::size_t>(file->size())));
    if (!text) {
        return fail(QStringLiteral("%1: %2").arg(tablePath, errorText(text.error())));
    }
    if (const Result<void> applied = applyTableText(*text, *table); !applied) {
        return fail(QStringLiteral("%1: %2").arg(tablePath, errorText(applied.error())));
    }
    // Without an output path the result replaces the file that was read.
    const QString out = outPath.value_or(path);
    if (const Result<void> saved = WriteCharaFile(out, *table); !saved) {
        return failSave(out, saved.error());
    }
    return Success;
}

// `atText` must be set when `append` is false; main() makes sure that exactly one of the two is
// given. Both option texts are checked before the files are opened, so a typing mistake is
// reported without reading anything.
int runMerge(const QString& dstPath, const QString& srcPath, const QString& petsText,
             const std::optional<QString>& atText, bool append,
             const std::optional<QString>& refsText, const std::optional<QString>& outPath) {
    // Stays in force when --refs is not given.
    RefChoice refs = RefChoice::Remap;
    if (refsText) {
        const std::map<QString, RefChoice> names = {{QStringLiteral("remap"), RefChoice::Remap},
                                                    {QStringLiteral("keep"), RefChoice::Keep},
                                                    {QStringLiteral("clear"), RefChoice::Clear}};
        const auto it = names.find(*refsText);
        if (it == names.end()) {
            return usageError(
                QStringLiteral("--refs は remap・keep・clear のどれかで指定してください: %1")
                    .arg(*refsText));
        }
        refs = it->second;
    }
    std::optional<int> at;
    if (atText) {
        at = parsePlainNumber(*atText);
        if (!at) {
            return usageError(
                QStringLiteral("--at はペットの番号（整数）で指定してください: %1").arg(*atText));
        }
    }
    auto dst = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(dstPath, *dst); !loaded) {
        return failRead(dstPath, loaded.error());
    }
    auto src = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(srcPath, *src); !loaded) {
        return failRead(srcPath, loaded.error());
    }
    // Kept in a variable because the string_view below points into it; the bytes must still exist
    // while parsePetList runs.
    const QByteArray petBytes = petsText.toUtf8();
    // The list can only be parsed once the source is loaded, because its pet count is passed
    // along.
    const Result<std::vector<int>> pets = parsePetList(
        std::string_view(petBytes.constData(), static_cast<std::size_t>(petBytes.size())),
        src->PetCount);
    if (!pets) {
        return fail(QStringLiteral("--pets %1: %2").arg(petsText, errorText(pets.error())));
    }
    // Appending starts right after the last pet: with 12 pets in the destination, the first one
    // placed becomes number 13.
    const int first = append ? dst->PetCount + 1 : *at;
    // Only the destination is changed and saved; the source table is just read from.
    if (const Result<void> placed = placePets(*dst, carryPets(*src, *pets), first, refs); !placed) {
        return fail(QStringLiteral("%1: %2").arg(dstPath, errorText(placed.error())));
    }
    const QString out = outPath.value_or(dstPath);
    if (const Result<void> saved = WriteCharaFile(out, *dst); !saved) {
        return failSave(out, saved.error());
    }
    return Success;
}

} // namespace mokorin::mkctool
