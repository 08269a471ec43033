#include "data/chara_file.h"

#include "data/image_packing.h"

#include <algorithm>
#include <memory>

namespace mokorin {

std::vector<std::uint8_t> EncodeCharaFile(PetTable& table) {
    const int count = std::clamp<int>(table.PetCount, 0, MaxPet);
    std::vector<std::uint8_t> out;
    out.reserve(CharaHeaderBytes + static_cast<std::size_t>(count) * (ParamBytes + MaxPackedBytes));
    out.insert(out.end(), std::begin(CharaMagic), std::end(CharaMagic));
    out.push_back(static_cast<std::uint8_t>(count & 0xFF));
    out.push_back(static_cast<std::uint8_t>(count >> 8));

    PackBuffer pack;
    for (int p = 1; p <= count; ++p) {
        const std::size_t packLen = PackImage(table.PetImage[p], pack);
        table.setParamWord(p, Field::RecLen, static_cast<std::uint16_t>(packLen + ParamBytes));
        const ParamBlock& param = table.PetParam[p];
        out.insert(out.end(), param.begin(), param.end());
        out.insert(out.end(), pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(packLen));
    }
    return out;
}

std::optional<std::string> DecodeCharaFile(std::span<const std::uint8_t> bytes, PetTable& table) {
    if (bytes.size() < CharaHeaderBytes) {
        return "ファイルが短すぎます。キャラファイルの見出し（5 バイト）がありません。";
    }
    const int count = bytes[3] | (bytes[4] << 8);
    if (count == 0) {
        return "ペットの数が 0 になっています。";
    }
    if (count > MaxPet) {
        return "ペットの数が " + std::to_string(count) + " になっています（最大 " +
               std::to_string(MaxPet) + "）。";
    }

    // Decode into copies of the rows the file covers; commit only a whole file.
    auto params = std::make_unique<ParamBlock[]>(static_cast<std::size_t>(count));
    auto images = std::make_unique<ImageBlock[]>(static_cast<std::size_t>(count));
    std::copy_n(table.PetParam.begin() + 1, count, params.get());
    std::copy_n(table.PetImage.begin() + 1, count, images.get());

    std::size_t pos = CharaHeaderBytes;
    for (int i = 0; i < count; ++i) {
        const int pet = i + 1;
        if (bytes.size() - pos < ParamBytes) {
            return "ペット " + std::to_string(pet) +
                   " のパラメータの途中でファイルが終わっています。";
        }
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), ParamBytes,
                    params[i].begin());
        pos += ParamBytes;
        const long streamLen = static_cast<long>(params[i][0] | (params[i][1] << 8)) - ParamBytes;
        const UnpackResult r = UnpackImage(bytes.subspan(pos), streamLen, images[i]);
        switch (r.status) {
        case UnpackResult::Status::Ok: break;
        case UnpackResult::Status::Truncated:
            return "ペット " + std::to_string(pet) +
                   " の画像データの途中でファイルが終わっています。";
        case UnpackResult::Status::Overflow:
            return "ペット " + std::to_string(pet) + " の画像データが " +
                   std::to_string(ImageBytes) + " バイトを超えています。";
        }
        pos += r.consumed;
    }

    std::copy_n(params.get(), count, table.PetParam.begin() + 1);
    std::copy_n(images.get(), count, table.PetImage.begin() + 1);
    table.PetCount = static_cast<std::int16_t>(count);
    return std::nullopt;
}

} // namespace mokorin
