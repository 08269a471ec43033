// Saving under injected system-call failures: mkctool runs with a preloaded
// library that fails one write, fsync, close or rename in the target's folder.

#include "mkctool_test_support.h"

#include <QDir>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>
#include <map>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// What one run of the tool left behind. The counts of a run with nothing injected tell the test
// how many calls there are to fail; `injectedAt` tells it where a failure struck.
struct FaultRun {
    ToolResult tool;
    std::map<QString, int> counts;
    QString injectedAt; // empty when nothing was injected
};

// Each test gets a folder of its own for the target, an old file's bytes to lose or keep, and a
// JSON file that builds into different bytes.
class SaveFaults : public MkcTool {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("target")));
        // The folder must exist by now, as canonicalPath() gives an empty string for a missing
        // one. With symbolic links resolved, the path can be compared as plain text with the one
        // in the log.
        folder = QDir(path("target")).canonicalPath();
        target = folder + QStringLiteral("/pets.MKC");

        auto oldTable = makeStartupTable();
        oldBytes = encode(*oldTable);
        auto newTable = makeStartupTable();
        // The new table differs in its pet count and in one weight, so the bytes of the target
        // show which of the two files is there.
        newTable->PetCount = 3;
        newTable->setParamByte(2, Field::Weight, 42);
        newBytes = encode(*newTable);
        writeFile(path("new.MKC"), newBytes);
        // The dump runs without the fault library. Building from its JSON is expected to give
        // `newBytes` back exactly.
        const ToolResult dump = runTool({QStringLiteral("dump"), path("new.MKC")});
        ASSERT_EQ(dump.exitCode, 0);
        writeFile(path("new.json"), dump.out);
    }

    // `mkctool build new.json target/pets.MKC` over the old file.
    FaultRun build(const char* func, int at, int error) {
        // Put back before each run, since a run that gets as far as the rename leaves the new
        // bytes in place.
        writeFile(target, oldBytes);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULT_SHIM_PATH));
        // The sanitizer runtime would insist on being loaded first.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        env.insert(QStringLiteral("MKC_FAULT_DIR"), folder);
        // The log lies beside the target folder and not in it, so it can't turn up in
        // folderEntries().
        env.insert(QStringLiteral("MKC_FAULT_LOG"), path("fault.log"));
        // With a null `func` no fault is asked for, and the run only counts calls.
        if (func) {
            env.insert(QStringLiteral("MKC_FAULT_FUNC"), QString::fromLatin1(func));
            env.insert(QStringLiteral("MKC_FAULT_AT"), QString::number(at));
            env.insert(QStringLiteral("MKC_FAULT_ERRNO"), QString::number(error));
        }
        FaultRun run;
        run.tool = runTool({QStringLiteral("build"), path("new.json"), target}, env);
        for (const QByteArray& line : readFile(path("fault.log")).split('\n')) {
            // Each line is a key, a space and a value: "write 3" gives counts["write"] = 3. The
            // empty piece after the last newline has no space and is skipped.
            const qsizetype space = line.indexOf(' ');
            if (space < 0) {
                continue;
            }
            const QString key = QString::fromUtf8(line.left(space));
            // All that follows the first space is the value, so a path with spaces in it stays
            // whole.
            const QString value = QString::fromUtf8(line.mid(space + 1));
            if (key == QLatin1String("injected")) {
                run.injectedAt = value;
            } else {
                run.counts[key] = value.toInt();
            }
        }
        return run;
    }

    // Hidden entries are listed too, so a temporary file left by a failed save shows even if its
    // name starts with a dot.
    QStringList folderEntries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString folder;
    QString target;
    QByteArray oldBytes;
    QByteArray newBytes;
};

TEST_F(SaveFaults, EveryFailingCallIsReportedAndKeepsTheOldFile) {
    const FaultRun clean = build(nullptr, 0, 0);
    ASSERT_EQ(clean.tool.exitCode, 0) << clean.tool.err.toStdString();
    ASSERT_EQ(readFile(target), newBytes);
    for (const char* func : {"write", "fsync", "close", "rename"}) {
        EXPECT_GE(clean.counts.at(QString::fromLatin1(func)), 1) << func << " is never called";
    }

    int injected = 0;
    for (const char* func : {"write", "fsync", "close", "rename"}) {
        // `k` counts from 1 up to and including the clean run's count. With two writes counted,
        // write #1 and write #2 each fail once per error, which makes four runs.
        for (int k = 1; k <= clean.counts.at(QString::fromLatin1(func)); ++k) {
            // The system's reason, in the words mkctool gives it.
            const std::pair<int, QString> errors[] = {
                {EIO, QStringLiteral("（ディスクの読み書きに失敗しました）")},
                {ENOSPC, QStringLiteral("（ディスクの空きが足りません）")},
            };
            for (const auto& [error, reason] : errors) {
                const FaultRun run = build(func, k, error);
                const std::string what = std::string(func) + " #" + std::to_string(k) + " " +
                                         std::strerror(error) + " at " +
                                         run.injectedAt.toStdString();
                // Without an injection the run would be an ordinary save, and the checks below
                // would judge the wrong thing.
                ASSERT_FALSE(run.injectedAt.isEmpty()) << what;
                ++injected;
                EXPECT_EQ(run.tool.exitCode, 1) << what;
                EXPECT_TRUE(run.tool.out.isEmpty()) << what;
                EXPECT_TRUE(QString::fromUtf8(run.tool.err).contains(reason))
                    << what << ": " << run.tool.err.toStdString();
                // Syncing the folder comes after the rename: the new file is in
                // place, and the message says it may not be on disk.
                const bool afterRename = run.injectedAt == folder;
                EXPECT_EQ(readFile(target), afterRename ? newBytes : oldBytes) << what;
                EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("pets.MKC")}) << what;
            }
        }
    }
    // One call of each of the four functions with two errors would give only 8 runs; 12 asks for
    // at least six different calls.
    EXPECT_GE(injected, 12);
}

} // namespace
