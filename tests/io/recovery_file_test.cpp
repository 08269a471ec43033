// The recovery file: a table comes back exactly, and anything that is not a
// whole recovery file of this version is refused.

#include "io/recovery_file.h"

#include "io/error_text.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>

using namespace mokorin;

namespace {

// Rows 0 to MaxPet are filled although the count is 3, so that losing the rows above the count
// would be noticed. The values wrap at 256: row 40 gets 280 - 256 = 24.
std::unique_ptr<PetTable> sampleTable() {
    auto t = makeStartupTable();
    t->PetCount = 3;
    t->CurPet = 2;
    for (int p = 0; p <= MaxPet; ++p) {
        t->setParamByte(p, 10, static_cast<std::uint8_t>(p * 7));
        t->setImageByte(p, ImageBytes - 1, static_cast<std::uint8_t>(p));
    }
    return t;
}

// `bytes` with its checksum made to match again, so that only the change
// made to it is judged.
QByteArray resealed(QByteArray bytes) {
    // The last 32 bytes are the SHA-256 of everything before them. `bytes` must hold at least
    // those 32.
    const qsizetype body = bytes.size() - 32;
    bytes.replace(body, 32,
                  QCryptographicHash::hash(bytes.first(body), QCryptographicHash::Sha256));
    return bytes;
}

} // namespace

TEST(RecoveryFile, GivesBackEveryRowThePathAndTheTime) {
    const auto table = sampleTable();
    const QString path = QStringLiteral("/home/ユーザー/ペット.MKC");
    // The path has Japanese characters, so its length in UTF-8 bytes differs from its length in
    // characters, and the time is too large for 32 bits; mixing up the one or cutting the other
    // short would show.
    const Result<Recovery> back = decodeRecovery(encodeRecovery(*table, path, 1'765'000'000'123));
    ASSERT_TRUE(back.ok()) << errorText(back.error()).toStdString();
    EXPECT_TRUE(back->table->PetParam == table->PetParam) << "rows above the count included";
    EXPECT_TRUE(back->table->PetImage == table->PetImage);
    EXPECT_EQ(back->table->PetCount, 3);
    EXPECT_EQ(back->table->CurPet, 2);
    EXPECT_EQ(back->dataPath, path);
    EXPECT_EQ(back->changedAt, 1'765'000'000'123);

    // An empty path stands for a table that has no file yet, and must come back empty and not as
    // an error.
    const Result<Recovery> untitled = decodeRecovery(encodeRecovery(*table, QString(), 0));
    ASSERT_TRUE(untitled.ok());
    EXPECT_TRUE(untitled->dataPath.isEmpty());
}

// Cases that go through resealed() carry a matching checksum, so their refusal must come from the
// changed field. The cut and lengthened files are not resealed and still expect NotRecovery: the
// size is judged before the checksum.
TEST(RecoveryFile, RefusesWhatIsNotAWholeRecoveryFile) {
    const QByteArray good = encodeRecovery(*sampleTable(), QStringLiteral("/a.MKC"), 5);
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        Flaw flaw;
    };
    // The offsets patched below are 8 for the version, 20 for the pet count, 22 for the current
    // pet and 24 for the path's length, with the path itself from 28. Numbers are stored low byte
    // first: F5 01 is 0x01F5 = 501, and 04 00 is pet 4 in a table of 3. Byte 29 is the "a" of
    // "/a.MKC", and FF occurs nowhere in valid UTF-8.
    const Case cases[] = {
        {"empty", [] { return QByteArray(); }, Flaw::NotRecovery},
        {"a character file", [] { return QByteArray("MKC\x01\x00", 5).leftJustified(300, 0); },
         Flaw::NotRecovery},
        {"cut short", [&] { return good.chopped(1); }, Flaw::NotRecovery},
        {"one byte more", [&] { return good + '\0'; }, Flaw::NotRecovery},
        {"another version", [&] { return resealed(QByteArray(good).replace(8, 1, "\x02")); },
         Flaw::NotRecovery},
        {"a path longer than it is",
         [&] {
             // Claims 65535 bytes for a path of 6. The explicit size of 4 is needed because the
             // text holds zero bytes, at which a plain C string would end.
             return resealed(QByteArray(good).replace(24, 4, QByteArray("\xFF\xFF\x00\x00", 4)));
         },
         Flaw::NotRecovery},
        {"a changed table byte", [&] { return QByteArray(good).replace(2000, 1, "\x55"); },
         Flaw::BadChecksum},
        {"a changed checksum", [&] { return QByteArray(good).replace(good.size() - 1, 1, "?"); },
         Flaw::BadChecksum},
        {"no pets", [&] { return resealed(QByteArray(good).replace(20, 2, QByteArray(2, 0))); },
         Flaw::NoPets},
        {"501 pets",
         [&] { return resealed(QByteArray(good).replace(20, 2, QByteArray("\xF5\x01", 2))); },
         Flaw::TooManyPets},
        {"65535 pets, not -1",
         [&] { return resealed(QByteArray(good).replace(20, 2, QByteArray("\xFF\xFF", 2))); },
         Flaw::TooManyPets},
        // Read as it stands, it would come back as another path, and one
        // that may no longer fit the limit when written again.
        {"a path that is not UTF-8",
         [&] { return resealed(QByteArray(good).replace(29, 1, "\xFF")); }, Flaw::NotRecovery},
        {"current pet past the count",
         [&] { return resealed(QByteArray(good).replace(22, 2, QByteArray("\x04\x00", 2))); },
         Flaw::NotRecovery},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = c.bytes();
        // Decoding works on a named copy because the bytes are read again below for the count
        // expected in the message.
        const Result<Recovery> r = decodeRecovery(bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error().kind, ErrorKind::DamagedRecovery) << c.name;
        EXPECT_EQ(r.error().flaw, c.flaw) << c.name;
        // Said of the recovery file, never of a character file.
        const QString said = errorText(r.error());
        EXPECT_TRUE(said.startsWith(QStringLiteral("復元用のファイルが壊れています。")))
            << c.name << ": " << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("キャラファイル"))) << c.name;
        if (c.flaw == Flaw::TooManyPets) {
            // The count is put together from its two stored bytes: F5 and 01 give 245 + 256 = 501.
            // The casts matter where char is signed, as F5 would otherwise widen to a negative
            // number.
            EXPECT_TRUE(said.contains(QString::number(static_cast<std::uint8_t>(bytes[20]) |
                                                      static_cast<std::uint8_t>(bytes[21]) << 8)))
                << c.name << ": the count as written: " << said.toStdString();
        }
    }
}
