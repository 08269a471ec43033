#include "io/chara_file_io.h"

#include "data/chara_file.h"

#include <span>

namespace mokorin {

std::optional<QString> LoadCharaFile(const QString& path, PetTable& table, FileKinds kinds) {
    const ReadFileResult file = readWholeFile(path, MaxCharaFileBytes, kinds);
    if (file.error) {
        return file.error;
    }
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.constData()),
                                 static_cast<std::size_t>(file.bytes.size()));
    if (auto reason = DecodeCharaFile(bytes, table)) {
        return QString::fromStdString(*reason);
    }
    return std::nullopt;
}

std::optional<QString> ReadCharaFileFrom(const QString& path, Module1& doc) {
    if (auto reason = LoadCharaFile(path, doc.pets, FileKinds::RegularOnly)) {
        return reason;
    }
    doc.DataPath = path.toStdString();
    return std::nullopt;
}

std::optional<SaveFailure> WriteCharaFile(const QString& path, PetTable& table) {
    const std::vector<std::uint8_t> bytes = EncodeCharaFile(table);
    return saveFileAtomically(path, QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size())));
}

} // namespace mokorin
