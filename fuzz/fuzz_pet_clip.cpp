// Decodes arbitrary bytes as pets on the clipboard. Only exactly what the
// encoder writes is accepted: an accepted input encodes back to its own
// bytes, with 1 to MaxPet pets each of an old number in 1..MaxPet.

#include "fuzz/fuzz_checks.h"
#include "io/pet_clip.h"

#include <cstddef>
#include <cstdint>

using namespace mokorin;
using mokorin::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const Result<std::vector<CarriedPet>> decoded = decodePetClip(bytes);
    if (!decoded) {
        check(decoded.error().kind == ErrorKind::BadPetClip);
        return 0;
    }
    check(!decoded->empty() && decoded->size() <= MaxPet);
    for (const CarriedPet& pet : *decoded)
        check(pet.from >= 1 && pet.from <= MaxPet);
    check(encodePetClip(*decoded) == bytes);
    return 0;
}
