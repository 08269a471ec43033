// Pets as a table, one row each, for spreadsheets: table writes it and
// table-import reads an edited one back.

#include "tools/mkctool/commands.h"

#include "data/table_import.h"
#include "data/table_text.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "io/file_io.h"

#include <string_view>

namespace mokorin::mkctool {

namespace {

// A full 500-pet table is some 100 KB; far more is not a table of pets.
constexpr qint64 MaxTableBytes = 64 * 1024 * 1024;

} // namespace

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
    const Result<TableText> text =
        parseTableText(std::string_view(file->constData(), static_cast<std::size_t>(file->size())));
    if (!text) {
        return fail(QStringLiteral("%1: %2").arg(tablePath, errorText(text.error())));
    }
    if (const Result<void> applied = applyTableText(*text, *table); !applied) {
        return fail(QStringLiteral("%1: %2").arg(tablePath, errorText(applied.error())));
    }
    const QString out = outPath.value_or(path);
    if (const Result<void> saved = WriteCharaFile(out, *table); !saved) {
        return failSave(out, saved.error());
    }
    return Success;
}

} // namespace mokorin::mkctool
