/*
 * Turns a pet table into the bytes of a character file and back. Encoding packs each image into
 * one reused buffer and appends it behind a copy of the pet's parameter block; EncodeCharaFile
 * then stores the computed lengths in the table. Decoding checks the header, runs every record
 * through the unpacker on scratch space, and only then repeats the run on the table, so each error
 * is returned before the first write to it.
 */
#include "data/chara_file.h"

#include "data/image_packing.h"

#include <algorithm>
#include <utility>

namespace mokorin {

// A PetCount below zero counts as 0 and one above MaxPet as MaxPet. With no pets the result is the
// five header bytes alone, which DecodeCharaFile refuses as NoPets.
EncodedFile encodeRecords(const PetTable& table) {
    const int count = std::clamp<int>(table.PetCount, 0, MaxPet);
    EncodedFile file;
    std::vector<std::uint8_t>& out = file.bytes;
    out.reserve(CharaHeaderBytes + static_cast<std::size_t>(count) * (ParamBytes + MaxPackedBytes));
    out.insert(out.end(), std::begin(CharaMagic), std::end(CharaMagic));
    out.push_back(static_cast<std::uint8_t>(count & 0xFF));
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    file.recordLengths.reserve(static_cast<std::size_t>(count));

    PackBuffer pack;
    for (int p = 1; p <= count; ++p) {
        const std::size_t packLen = PackImage(table.PetImage[p], pack);
        // The length covers the parameter block as well as the stream: 300 packed bytes give 400,
        // stored low byte first as 0x90, 0x01.
        const auto recLen = static_cast<std::uint16_t>(packLen + ParamBytes);
        file.recordLengths.push_back(recLen);
        const ParamBlock& param = table.PetParam[p];
        const std::size_t at = out.size();
        out.insert(out.end(), param.begin(), param.end());
        // Patched in the output copy because the table is const here; the RecLen bytes just copied
        // from it may be out of date.
        out[at + Field::RecLen] = static_cast<std::uint8_t>(recLen & 0xFF);
        out[at + Field::RecLen + 1] = static_cast<std::uint8_t>(recLen >> 8);
        // The buffer is reused from pet to pet, so only its first packLen bytes belong to this
        // one.
        out.insert(out.end(), pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(packLen));
    }
    return file;
}

std::vector<std::uint8_t> EncodeCharaFile(PetTable& table) {
    EncodedFile file = encodeRecords(table);
    for (std::size_t i = 0; i < file.recordLengths.size(); ++i) {
        // Entry i belongs to pet i + 1, because pets are numbered from 1.
        table.setParamWord(static_cast<int>(i) + 1, Field::RecLen, file.recordLengths[i]);
    }
    // The vector is a member of a local, so without the explicit move it would be copied.
    return std::move(file.bytes);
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

    // Two walks through the file: the first decodes each pet into scratch
    // space and stops at the first flaw, the second, only for a whole file,
    // decodes the same bytes into the table. Cheaper than copying the rows
    // the file covers and committing the copies: nothing large is allocated.
    const auto walk = [&](bool commit) -> Result<void> {
        std::size_t pos = CharaHeaderBytes;
        ImageBlock scratch;
        for (int pet = 1; pet <= count; ++pet) {
            const auto at = static_cast<std::int64_t>(pos);
            // The subtraction is unsigned, so pos must not have passed the end, or the result
            // would wrap to a huge value.
            if (bytes.size() - pos < ParamBytes) {
                return Error{.kind = Damaged, .flaw = Flaw::ShortParams, .pet = pet, .offset = at};
            }
            const auto params = bytes.subspan(pos, ParamBytes);
            pos += ParamBytes;
            // What the record holds after its parameters: 0x90, 0x01 reads as 400, which leaves a
            // stream of 300 bytes.
            const long streamLen = static_cast<long>(params[0] | (params[1] << 8)) - ParamBytes;
            // Bytes of the image a stream does not reach keep what the table holds.
            ImageBlock& image = commit ? table.PetImage[static_cast<std::size_t>(pet)] : scratch;
            // The trial starts from the same image bytes that the second walk will find in the
            // table.
            if (!commit) {
                scratch = table.PetImage[static_cast<std::size_t>(pet)];
            }
            const UnpackResult r = UnpackImage(bytes.subspan(pos), streamLen, image);
            const auto streamAt = static_cast<std::int64_t>(pos);
            switch (r.status) {
            case UnpackResult::Status::Ok: break;
            case UnpackResult::Status::Truncated:
                return Error{
                    .kind = Damaged, .flaw = Flaw::ShortImage, .pet = pet, .offset = streamAt};
            case UnpackResult::Status::Overflow:
                return Error{.kind = Damaged,
                             .flaw = Flaw::ImageOverflow,
                             .pet = pet,
                             .offset = streamAt,
                             .limit = ImageBytes};
            }
            if (commit) {
                std::copy(params.begin(), params.end(),
                          table.PetParam[static_cast<std::size_t>(pet)].begin());
            }
            // The next record starts where the unpacker stopped, whatever length the record
            // states.
            pos += r.consumed;
        }
        return {};
    };
    if (Result<void> checked = walk(false); !checked) {
        return checked;
    }
    (void)walk(true); // the same bytes again: it cannot fail now
    table.PetCount = static_cast<std::int16_t>(count);
    return {};
}

} // namespace mokorin
