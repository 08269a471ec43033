#pragma once
// Running the built mkctool and handling the files it reads and writes.

#include "data/chara_file.h"
#include "data/pet_table.h"
#include "support/test_files.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace mokorin::test {

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolResult
runTool(const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MKCTOOL_PATH), args);
    ToolResult r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "mkctool did not finish normally: " << p.errorString().toStdString();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A command line mkctool refuses, with its exit code and words of its
// message on stderr.
struct Refusal {
    const char* what;
    QStringList args;
    int exitCode;
    QString says;
};

// Runs a refused command: the exit code, nothing on stdout, the words on
// stderr. What it must leave untouched is the caller's to check.
inline void expectRefused(const Refusal& c) {
    SCOPED_TRACE(c.what);
    const ToolResult r = runTool(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.says)) << r.err.toStdString();
}

inline QByteArray encode(PetTable& t) {
    const std::vector<std::uint8_t> bytes = EncodeCharaFile(t);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// MaxPet pets with every byte random (past the record length), drawn from
// `seed`: most values outside their lists, most frames full of dots.
inline std::unique_ptr<PetTable> randomTable(unsigned seed) {
    auto table = makeStartupTable();
    table->PetCount = MaxPet;
    std::mt19937 rng(seed);
    for (int p = 1; p <= MaxPet; ++p) {
        for (int i = 2; i < ParamBytes; ++i) {
            table->setParamByte(p, i, static_cast<std::uint8_t>(rng()));
        }
        for (int i = 0; i < ImageBytes; ++i) {
            table->setImageByte(p, i, static_cast<std::uint8_t>(rng()));
        }
    }
    return table;
}

class MkcTool : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

} // namespace mokorin::test
