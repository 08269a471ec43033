#pragma once
// Errors in words: the one place where an Error becomes the Japanese
// sentence a person reads. Only the edges call it: the editor's windows and
// mkctool, each adding what the sentence is about (a file name, a command).

#include "data/result.h"

#include <QString>

namespace mokorin {

// Sentences, each ending in "。", the reason the system gave in brackets in
// Japanese too; a reason without words of ours keeps its number and the
// system's text.
QString errorText(const Error& error);

// What a window says when a save of the file `path` failed: the file's name,
// then why. `originalKept`: the file that was there before is as it was.
// NotConfirmedOnDisk says the file was saved, with the doubt.
QString saveFailedText(const QString& path, const Error& error, bool originalKept = false);

} // namespace mokorin
