/*
 * Joins character files on disk to the table: loading reads the whole file and passes its bytes to
 * the decoder, while writing encodes the table first and then saves the result atomically.
 */
#include "io/chara_file_io.h"

#include "data/chara_file.h"

#include <span>

namespace mokorin {

Result<void> LoadCharaFile(const QString& path, PetTable& table, FileKinds kinds) {
    const Result<QByteArray> file = readWholeFile(path, MaxCharaFileBytes, kinds);
    if (!file) {
        return file.error();
    }
    // The span only borrows the bytes, so `file` must outlive the decoding.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file->constData()),
                                 static_cast<std::size_t>(file->size()));
    return DecodeCharaFile(bytes, table);
}

Result<void> WriteCharaFile(const QString& path, PetTable& table) {
    const std::vector<std::uint8_t> bytes = EncodeCharaFile(table);
    return saveFileAtomically(path, QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size())));
}

} // namespace mokorin
