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

Result<void> DecodeCharaFile(std::span<const std::uint8_t> bytes, PetTable& table) {
    constexpr auto Damaged = ErrorKind::Damaged;
    if (bytes.size() < CharaHeaderBytes) {
        return Error{.kind = Damaged,
                     .flaw = Flaw::ShortHeader,
                     .offset = 0,
                     .value = static_cast<std::int64_t>(bytes.size()),
                     .limit = CharaHeaderBytes};
    }
    constexpr std::int64_t CountAt = 3;
    const int count = bytes[3] | (bytes[4] << 8);
    if (count == 0) {
        return Error{.kind = Damaged, .flaw = Flaw::NoPets, .offset = CountAt};
    }
    if (count > MaxPet) {
        return Error{.kind = Damaged,
                     .flaw = Flaw::TooManyPets,
                     .offset = CountAt,
                     .value = count,
                     .limit = MaxPet};
    }

    // Decode into copies of the rows the file covers; commit only a whole file.
    auto params = std::make_unique<ParamBlock[]>(static_cast<std::size_t>(count));
    auto images = std::make_unique<ImageBlock[]>(static_cast<std::size_t>(count));
    std::copy_n(table.PetParam.begin() + 1, count, params.get());
    std::copy_n(table.PetImage.begin() + 1, count, images.get());

    std::size_t pos = CharaHeaderBytes;
    for (int i = 0; i < count; ++i) {
        const int pet = i + 1;
        const auto at = static_cast<std::int64_t>(pos);
        if (bytes.size() - pos < ParamBytes) {
            return Error{.kind = Damaged, .flaw = Flaw::ShortParams, .pet = pet, .offset = at};
        }
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), ParamBytes,
                    params[i].begin());
        pos += ParamBytes;
        const long streamLen = static_cast<long>(params[i][0] | (params[i][1] << 8)) - ParamBytes;
        const UnpackResult r = UnpackImage(bytes.subspan(pos), streamLen, images[i]);
        const auto streamAt = static_cast<std::int64_t>(pos);
        switch (r.status) {
        case UnpackResult::Status::Ok: break;
        case UnpackResult::Status::Truncated:
            return Error{.kind = Damaged, .flaw = Flaw::ShortImage, .pet = pet, .offset = streamAt};
        case UnpackResult::Status::Overflow:
            return Error{.kind = Damaged,
                         .flaw = Flaw::ImageOverflow,
                         .pet = pet,
                         .offset = streamAt,
                         .limit = ImageBytes};
        }
        pos += r.consumed;
    }

    std::copy_n(params.get(), count, table.PetParam.begin() + 1);
    std::copy_n(images.get(), count, table.PetImage.begin() + 1);
    table.PetCount = static_cast<std::int16_t>(count);
    return {};
}

} // namespace mokorin
