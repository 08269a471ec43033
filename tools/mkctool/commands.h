#pragma once
// The subcommands. Each returns the process exit status and writes its
// result to stdout only when it has succeeded.

#include <QString>

namespace mokorin::mkctool {

enum Exit : int { Success = 0, Failure = 1, UsageError = 2 };

int runInfo(const QString& path);
int runDump(const QString& path);
int runBuild(const QString& jsonPath, const QString& outPath);

// Output is always UTF-8 bytes, whatever the locale.
bool writeStdout(const QString& text);
void writeStderr(const QString& text);

} // namespace mokorin::mkctool
