/*
 * Checks character files on a real disk, in a temporary folder that goes away with each test. One
 * test writes a table, loads it into a second one and writes that again, expecting identical
 * bytes. The other makes loads fail in several ways and compares the table with a copy taken
 * beforehand.
 */
#include "io/chara_file_io.h"

#include "data/chara_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/test_files.h"

#include <memory>

using namespace mokorin;
using test::readFile;
using test::writeFile;

namespace {

struct Tables {
    std::unique_ptr<PetTable> table = makeStartupTable();
    // Bound to the table above, so it has to be declared after it: members are initialised in
    // declaration order.
    PetTable& pets = *table;
};
std::unique_ptr<Tables> freshDocument() {
    return std::make_unique<Tables>();
}

} // namespace

TEST(CharaFileIo, WriteThenReadGivesTheSameBytes) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.MKC"));
    auto doc = freshDocument();
    doc->pets.PetCount = 2;
    doc->pets.setParamByte(2, Field::Weight, 42);
    doc->pets.setImageByte(2, 40, 0x81);
    ASSERT_TRUE(WriteCharaFile(a, doc->pets).ok());
    const QByteArray written = readFile(a);
    EXPECT_EQ(written.size(), 5 + 106 + 110); // second stream: run, literal, three runs

    // A fresh table, so the values checked below can come only from the file.
    auto other = freshDocument();
    ASSERT_TRUE(LoadCharaFile(a, other->pets).ok());
    EXPECT_EQ(other->pets.paramByte(2, Field::Weight), 42);
    EXPECT_EQ(other->pets.imageByte(2, 40), 0x81);

    const QString b = dir.filePath(QStringLiteral("b.MKC"));
    ASSERT_TRUE(WriteCharaFile(b, other->pets).ok());
    EXPECT_EQ(readFile(b), written);
}

TEST(CharaFileIo, AFailedReadKeepsTheTable) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.MKC"));
    const QString bad = dir.filePath(QStringLiteral("bad.MKC"));
    auto doc = freshDocument();
    ASSERT_TRUE(WriteCharaFile(good, doc->pets).ok());
    // The length is explicit because the zero byte would otherwise end the string. Nothing follows
    // these five bytes.
    writeFile(bad, QByteArray("MKC\x02\x00", 5));
    ASSERT_TRUE(LoadCharaFile(good, doc->pets).ok());
    // Changed after the good load, so a failed read that reloaded or reset the table would show.
    doc->pets.setParamByte(1, Field::Weight, 5);

    const auto before = std::make_unique<PetTable>(doc->pets);
    const std::pair<QString, ErrorKind> cases[] = {
        {bad, ErrorKind::Damaged},
        {dir.filePath(QStringLiteral("missing.MKC")), ErrorKind::NotFound},
        {dir.path(), ErrorKind::NotRegularFile},
    };
    for (const auto& [path, kind] : cases) {
        const Result<void> read = LoadCharaFile(path, doc->pets, FileKinds::RegularOnly);
        ASSERT_FALSE(read.ok()) << path.toStdString();
        EXPECT_EQ(read.error().kind, kind) << path.toStdString();
        EXPECT_EQ(doc->pets.PetCount, before->PetCount);
        EXPECT_TRUE(doc->pets.PetParam == before->PetParam);
    }
}
