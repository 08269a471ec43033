#pragma once
// The subcommands. Each returns the process exit status and writes its
// result to stdout only when it has succeeded.

#include "data/field_map.h"
#include "data/pet_graph.h"
#include "data/pet_rules.h"
#include "data/result.h"

#include <QString>

#include <optional>
#include <vector>

namespace mokorin::mkctool {

enum Exit : int { Success = 0, Failure = 1, UsageError = 2 };
// check and diff answer as diff(1) does: 1 for "found something", 2 for any
// trouble, an unreadable file included.
enum Verdict : int { Same = 0, Found = 1, Trouble = 2 };

int runInfo(const QString& path);
int runDump(const QString& path);
int runBuild(const QString& jsonPath, const QString& outPath);
// Lists the problems at `least` and above; 1 when an error is among the
// file's problems, 2 when it cannot be read.
int runCheck(const QString& path, bool json, Severity least);
int runDiff(const QString& pathA, const QString& pathB, bool json);
// Pets `pets` ("3,5-9") of SRC written into DST from `at` on, or appended;
// all or nothing, written to `outPath` (DST itself without one).
int runMerge(const QString& dstPath, const QString& srcPath, const QString& pets,
             const std::optional<QString>& at, bool append, const std::optional<QString>& refs,
             const std::optional<QString>& outPath);
// Without stones, life-stone evolutions are neither drawn nor followed to
// gather the family of `pet`.
int runGraph(const QString& path, const std::optional<QString>& pet, Stones stones);
// Pets as CSV (or TSV) rows and back; table-import refuses a table whole.
int runTable(const QString& path, bool tsv);
int runTableImport(const QString& path, const QString& tablePath,
                   const std::optional<QString>& outPath);
// The preview's animations as a GIF (giflib; no QGuiApplication); `only` is
// one preview caption.
int runAnim(const QString& path, const QString& pet, const QString& outPath,
            const std::optional<QString>& scale, const std::optional<QString>& only);

// These draw frames and need a QGuiApplication.
int runFrameImport(const QString& path, const QString& pet, const QString& slot,
                   const QString& picturePath, const std::optional<QString>& outPath);
int runFrameExport(const QString& path, const QString& pet, const QString& slot,
                   const QString& outPath);
int runSheet(const QString& path, const QString& outPath, const std::optional<QString>& scale,
             const std::optional<QString>& perPage);
int runSheetImport(const QString& path, const QString& sheetPath,
                   const std::optional<QString>& outPath, const std::optional<QString>& scale,
                   const std::optional<QString>& first);
// A page for each pet as HTML or PDF (by OUT's ending); refusals exit 1
// with nothing written.
int runCatalogue(const QString& path, const std::optional<QString>& outPath,
                 const std::optional<QString>& pets, const std::optional<QString>& fields,
                 const std::optional<QString>& scale, bool animations);
// The field as a path into the "fields" of a dump: "Weight",
// "ShinkaCond[1].Unchi", "LSUse[0]".
QString fieldPath(const FieldSite& site);
// The problems check and info list, at `least` and above, pet by pet (the
// whole file's first), each pet's most severe first.
std::vector<Problem> listedProblems(const PetTable& table, Severity least);
// A problem as check and info list it: its sentence, then its severity.
QString problemLine(const PetTable& table, const Problem& problem);

QString usageText();
// Writes `message` and where the help is to stderr, one line; returns
// UsageError.
int usageError(const QString& message);
// Writes `reason` to stderr; returns Failure.
int fail(const QString& reason);

// Reports a file that could not be read; returns Failure.
int failRead(const QString& path, const Error& error);
// Reports a failed save of `path`; returns Failure.
int failSave(const QString& path, const Error& error);

// Output is always UTF-8 bytes, whatever the locale.
bool writeStdout(const QString& text);
void writeStderr(const QString& text);

} // namespace mokorin::mkctool
