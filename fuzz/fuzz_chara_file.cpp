// Decodes arbitrary bytes as a character file into a start-up table.
// A refused file must leave the table exactly as it was; an accepted one
// must re-encode into a file that decodes to the same table and encodes to
// the same bytes again.

#include "data/chara_file.h"
#include "data/image_packing.h"
#include "data/pet_table.h"
#include "fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using namespace mokorin;
using mokorin::fuzz::check;
using mokorin::fuzz::sameTable;

namespace {

// Whole rows, count and current pet; a table is 200 KB, so compare bytes.
const PetTable startTable = *makeStartupTable();

// Working tables live for the whole run: allocating 200 KB per input would
// cost more than the decoding.
PetTable table, again;

// Walks an encoded file record by record: the header count and every
// parameter block match the table, and every stream stays within the packing
// bound and unpacks, to its last byte, into exactly the pet's image.
void checkEncoded(const std::vector<std::uint8_t>& file, const PetTable& t) {
    check(file.size() >= CharaHeaderBytes);
    check(std::memcmp(file.data(), CharaMagic, sizeof CharaMagic) == 0);
    check((file[3] | (file[4] << 8)) == t.PetCount);
    std::size_t pos = CharaHeaderBytes;
    for (int p = 1; p <= t.PetCount; ++p) {
        check(file.size() - pos >= ParamBytes);
        const std::size_t recLen = file[pos] | (file[pos + 1] << 8);
        check(recLen == std::size_t{t.paramWord(p, Field::RecLen)});
        check(std::memcmp(file.data() + pos, t.PetParam[p].data(), ParamBytes) == 0);
        pos += ParamBytes;
        const std::size_t streamLen = recLen - ParamBytes;
        check(recLen > std::size_t{ParamBytes} && streamLen <= MaxPackedBytes);
        check(file.size() - pos >= streamLen);

        ImageBlock image{};
        const UnpackResult r = UnpackImage(std::span(file).subspan(pos, streamLen),
                                           static_cast<long>(streamLen), image);
        check(r.status == UnpackResult::Status::Ok && r.consumed == streamLen);
        check(image == t.PetImage[p]);
        pos += streamLen;
    }
    check(pos == file.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    table = startTable;

    const Result<void> decoded = DecodeCharaFile(std::span(data, size), table);
    if (!decoded) {
        check(decoded.error().kind == ErrorKind::Damaged && decoded.error().flaw != Flaw::None);
        check(sameTable(table, startTable));
        return 0;
    }

    const int count = table.PetCount;
    check(count >= 1 && count <= MaxPet);
    check(table.CurPet == startTable.CurPet);
    // Row 0 and the rows above the file's count are never touched.
    auto untouched = [](const auto& rows, const auto& before, int from, int to) {
        return std::memcmp(rows.data() + from, before.data() + from,
                           sizeof rows[0] * static_cast<std::size_t>(to - from)) == 0;
    };
    check(untouched(table.PetParam, startTable.PetParam, 0, 1));
    check(untouched(table.PetImage, startTable.PetImage, 0, 1));
    check(untouched(table.PetParam, startTable.PetParam, count + 1, MaxPet + 1));
    check(untouched(table.PetImage, startTable.PetImage, count + 1, MaxPet + 1));

    const std::vector<std::uint8_t> first = EncodeCharaFile(table);
    checkEncoded(first, table);

    again = startTable;
    check(DecodeCharaFile(first, again).ok());
    check(sameTable(again, table));
    check(EncodeCharaFile(again) == first);
    return 0;
}
