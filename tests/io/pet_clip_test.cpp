// Pets on the clipboard: they come back exactly, and anything but a whole
// clipboard of ours is refused with its reason.

#include "io/pet_clip.h"

#include "io/error_text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mokorin;

namespace {

// Old numbers run down from MaxPet, so they never simply follow the position in the list, and with
// MaxPet pets the last one is number 1. The byte patterns depend on both offset and pet, so
// shifted bytes or neighbouring pets that changed places do not compare equal.
std::vector<CarriedPet> samplePets(int count) {
    std::vector<CarriedPet> pets(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CarriedPet& pet = pets[static_cast<std::size_t>(i)];
        pet.from = MaxPet - i;
        for (std::size_t b = 0; b < pet.param.size(); ++b) {
            pet.param[b] = static_cast<std::uint8_t>(b * 3 + static_cast<std::size_t>(i));
        }
        for (std::size_t b = 0; b < pet.image.size(); ++b) {
            pet.image[b] = static_cast<std::uint8_t>(b ^ static_cast<std::size_t>(i));
        }
    }
    return pets;
}

// Low byte first: 3 written with a width of 4 gives 03 00 00 00. The bytes must already be there,
// as this overwrites and does not extend.
void putWord(QByteArray& bytes, qsizetype at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

TEST(PetClip, GivesBackEveryPetWithItsNumber) {
    for (const int count : {1, 3, MaxPet}) {
        SCOPED_TRACE(count);
        const std::vector<CarriedPet> pets = samplePets(count);
        const QByteArray bytes = encodePetClip(pets);
        // The size follows from the count alone, which is what lets the decoder tell a cut or
        // padded clipboard from a whole one.
        EXPECT_EQ(bytes.size(), PetClipHeaderBytes + count * PetClipPetBytes);
        const Result<std::vector<CarriedPet>> back = decodePetClip(bytes);
        ASSERT_TRUE(back.ok()) << errorText(back.error()).toStdString();
        EXPECT_TRUE(*back == pets);
    }
}

// Each case spoils a good two-pet clipboard in one way, apart from the empty one. The expected
// flaws also fix an order of checks: a count that is out of range is reported as such even though
// the size no longer agrees with it.
TEST(PetClip, RefusesWhatIsNotAWholeClipboardOfOurs) {
    const QByteArray good = encodePetClip(samplePets(2));
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        Flaw flaw;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return QByteArray(); }, Flaw::NotPetClip},
        {"header cut short", [&] { return good.first(PetClipHeaderBytes - 1); }, Flaw::NotPetClip},
        {"another magic",
         [&] {
             QByteArray b = good;
             // Writing to the copy detaches it from `good`, so the later cases still start from an
             // unspoiled clipboard.
             b[0] = 'X';
             return b;
         },
         Flaw::NotPetClip},
        {"a later version",
         [&] {
             QByteArray b = good;
             putWord(b, 8, PetClipVersion + 1, 4);
             return b;
         },
         Flaw::NotPetClip},
        {"no pets",
         [&] {
             // Cut down to the header, the size agrees with a count of 0, so only the count itself
             // can be the reason.
             QByteArray b = good.first(PetClipHeaderBytes);
             putWord(b, 12, 0, 4);
             return b;
         },
         Flaw::NoPets},
        {"more pets than a file holds",
         [&] {
             QByteArray b = good;
             putWord(b, 12, MaxPet + 1, 4);
             return b;
         },
         Flaw::TooManyPets},
        {"a count far past the bytes",
         [&] {
             QByteArray b = good;
             // As a signed 32-bit number this would be -1 and could pass for "no pets"; it must be
             // judged unsigned, and before it is multiplied into a size.
             putWord(b, 12, 0xFFFFFFFF, 4);
             return b;
         },
         Flaw::TooManyPets},
        {"the last pet cut short", [&] { return good.chopped(1); }, Flaw::SizeDiffers},
        {"a byte too many", [&] { return good + '\0'; }, Flaw::SizeDiffers},
        {"a count above the pets there",
         [&] {
             QByteArray b = good;
             putWord(b, 12, 3, 4);
             return b;
         },
         Flaw::SizeDiffers},
        {"an old number of 0",
         [&] {
             QByteArray b = good;
             // Each pet's record begins with its old number in two bytes. This is the second
             // pet's, so checking only the first record would let it through.
             putWord(b, PetClipHeaderBytes + PetClipPetBytes, 0, 2);
             return b;
         },
         Flaw::PetOutsideCount},
        {"an old number past the last pet",
         [&] {
             QByteArray b = good;
             putWord(b, PetClipHeaderBytes, MaxPet + 1, 2);
             return b;
         },
         Flaw::PetOutsideCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::vector<CarriedPet>> back = decodePetClip(c.bytes());
        ASSERT_FALSE(back.ok());
        EXPECT_EQ(back.error().kind, ErrorKind::BadPetClip);
        EXPECT_EQ(back.error().flaw, c.flaw);
        // The wording is checked too: a message has to say that the clipboard's pets are at fault.
        EXPECT_TRUE(errorText(back.error()).startsWith(QStringLiteral("クリップボードのペット")));
    }
}
