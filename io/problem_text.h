#pragma once
// A file's problems (data/pet_rules.h) in words: the one place a problem
// becomes the Japanese sentence a person reads, for mkctool and the windows.

#include "data/field_map.h"
#include "data/pet_rules.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace mokorin {

// "エラー", "警告", "注意".
QString severityWord(Severity severity);
// A severity by its word or its ASCII name (error, warning, notice).
std::optional<Severity> severityNamed(const QString& name);
// The ASCII name a script reads: "error", "warning", "notice".
QString severityKey(Severity severity);

// A field as messages name it: "Weight", "進化条件 2 の Unchi".
QString fieldLabel(const FieldSite& site);
// The highest value the field's list offers in `table`.
int listEnd(const PetTable& table, const FieldInfo& field);

// A rule's name in a few words, for a filter: "一覧にない値".
QString ruleTitle(RuleId rule);

// How a sentence names a field: as the dump does ("GetupHour", "進化条件 2 の
// ShinkaPet") for scripts and mkctool, or with the caption the windows show.
enum class FieldNaming : std::uint8_t { Dump, Caption };

// What was found, without naming the pet: for a list that shows the pet
// beside it. Notices say what was found, not what will happen.
QString problemSentence(const PetTable& table, const Problem& problem,
                        FieldNaming naming = FieldNaming::Dump);
// The sentence with its pet first ("ペット 3: ..."), the whole file's as
// "ファイル全体: ...".
QString problemText(const PetTable& table, const Problem& problem);

} // namespace mokorin
