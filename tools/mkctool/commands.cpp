/*
 * Carries out the info, dump and build commands and holds the reporting helpers that the frame
 * commands share. Each of the three commands starts from a startup table, fills it from a
 * character file or from JSON, then prints it or saves it. The error reporters also return the
 * exit status, so a caller can report and leave in one return statement. Text for stdout is built
 * whole before print sends it, so a failure on the way leaves stdout empty.
 */
#include "tools/mkctool/commands.h"

#include "io/text_view.h"

#include "data/chara_file.h"
#include "data/field_map.h"
#include "frames/frame_layout.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "io/file_io.h"
#include "io/json_codec.h"
#include "io/problem_text.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <span>

namespace mokorin::mkctool {

namespace {

// Larger than the dump of a full 500-pet file, which is a few megabytes.
constexpr qint64 MaxJsonBytes = 64 * 1024 * 1024;

// Turns a failed write into an exit status, so that a dump cut short by a full disk does not end
// as a success.
int print(const QString& text) {
    if (!writeStdout(text)) {
        return fail(QStringLiteral("標準出力に書き込めません。"));
    }
    return Success;
}

QString nouryokuText(int code) {
    // The code comes straight from a byte of the file, so it can lie past the end of NouryokuText.
    // Such a code, NouryokuCount itself included, is shown by its number instead of being used as
    // an index.
    if (code >= 0 && code < NouryokuCount) {
        const std::string_view text = NouryokuText[static_cast<std::size_t>(code)];
        return u'「' + fromView(text) + u'」';
    }
    return QStringLiteral("（不明な能力 %1）").arg(code);
}

QString petLine(const PetTable& t, int pet, int numberWidth) {
    QStringList targets;
    for (int c = 0; c < ConditionCount; ++c) {
        const int target = t.paramWord(pet, condField(c, Cond::ShinkaPet));
        // Zero means no target here; any other value is printed as the pet number, without
        // checking that such a pet exists.
        targets << (target == 0 ? QStringLiteral("なし") : QString::number(target));
    }
    QStringList stones;
    for (int s = 0; s < LifeStoneSlots; ++s) {
        // Each half of a slot is judged by itself, so a slot with stone 3 and no target reads
        // "3→未選択".
        const auto pick = [&](int offset) {
            const int v = t.paramWord(pet, offset);
            return v == 0 ? QStringLiteral("未選択") : QString::number(v);
        };
        stones << pick(lsUseField(s)) + QStringLiteral("→") + pick(lsShinkaField(s));
    }
    // The last three texts go in through one arg call, which substitutes them in a single pass, so
    // a percent sign inside one is not taken for a marker of the next.
    return QStringLiteral("ペット %1  体重 %2  能力 %3  進化先 %4  ライフストーン %5\n")
        .arg(pet, numberWidth)
        .arg(int{t.paramByte(pet, Field::Weight)})
        .arg(nouryokuText(t.paramByte(pet, Field::Nouryoku)), targets.join(QStringLiteral(", ")),
             stones.join(QStringLiteral(", ")));
}

QString infoReport(const PetTable& t) {
    QString out = QStringLiteral("ペットの数: %1\n").arg(t.PetCount);
    out += QStringLiteral("（進化先は条件 1〜3 の順、ライフストーンは「使う石→進化先」）\n\n");
    // The digits of the largest pet number, so that the columns line up: with 120 pets the width
    // is 3 and pet 7 gets two spaces before it.
    const int numberWidth = static_cast<int>(QString::number(t.PetCount).size());
    for (int p = 1; p <= t.PetCount; ++p) {
        out += petLine(t, p, numberWidth);
    }
    // What the editor cannot show, in check's words, so that the two never
    // disagree.
    std::vector<Problem> problems = listedProblems(t, Severity::Warning);
    // The list holds errors as well as warnings at this point. What decides is the rule's
    // cannotShow flag, not the severity, so an error can stay and a warning can go.
    std::erase_if(problems, [](const Problem& p) { return !ruleOf(p.rule).cannotShow; });
    out += u'\n';
    if (problems.empty()) {
        out += QStringLiteral("警告はありません。\n");
    } else {
        out += QStringLiteral("警告（%1 件）:\n").arg(problems.size());
        for (const Problem& problem : problems) {
            out += QStringLiteral("  ") + problemLine(t, problem) + u'\n';
        }
    }
    return out;
}

// The switch has no default, so a compiler can point out an enumerator that is not handled. A
// value outside the list still gets the general text at the end.
QString jsonErrorText(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::UnterminatedObject: return QStringLiteral("オブジェクトが閉じていません");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("「:」がありません");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("配列が閉じていません");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("「,」がありません");
    case QJsonParseError::IllegalValue: return QStringLiteral("値が正しくありません");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("数値の途中で終わっています");
    case QJsonParseError::IllegalNumber: return QStringLiteral("数値が正しくありません");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("エスケープが正しくありません");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("UTF-8 として正しくない文字列があります");
    case QJsonParseError::UnterminatedString: return QStringLiteral("文字列が閉じていません");
    case QJsonParseError::MissingObject: return QStringLiteral("オブジェクトがありません");
    case QJsonParseError::DeepNesting: return QStringLiteral("入れ子が深すぎます");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("大きすぎます");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("末尾に余計なものがあります");
    case QJsonParseError::NoError: break;
    }
    return QStringLiteral("読めません");
}

} // namespace

QString fieldPath(const FieldSite& site) {
    const QString name = fromView(site.field->name);
    switch (site.group) {
    // A Block field stands alone, so its bare name is the path and the index is ignored.
    case FieldGroup::Block: break;
    case FieldGroup::Condition:
        return QStringLiteral("ShinkaCond[%1].%2").arg(site.index).arg(name);
    case FieldGroup::LifeStone: return QStringLiteral("%1[%2]").arg(name).arg(site.index);
    }
    return name;
}

std::vector<Problem> listedProblems(const PetTable& table, Severity least) {
    std::vector<Problem> problems = checkFile(table);
    // Graver severities compare lower, so erasing what is greater than `least` keeps `least`
    // itself and everything worse.
    std::erase_if(problems, [&](const Problem& p) { return p.severity > least; });
    // A reader goes pet by pet; checkFile already puts each pet's worst first.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.pet < b.pet; });
    return problems;
}

QString problemLine(const PetTable& table, const Problem& problem) {
    return problemText(table, problem) +
           QStringLiteral("（%1）").arg(severityWord(problem.severity));
}

int fail(const QString& reason) {
    writeStderr(QStringLiteral("mkctool: %1\n").arg(reason));
    return Failure;
}

int failRead(const QString& path, const Error& error) {
    return fail(QStringLiteral("%1 を読み込めません: %2").arg(path, errorText(error)));
}

int failSave(const QString& path, const Error& error) {
    // The new file is in place: "could not write" would be untrue.
    const bool replaced = error.kind == ErrorKind::NotConfirmedOnDisk;
    // Both cases return Failure, even when the new file is already in place; only the wording
    // differs.
    return fail(replaced ? QStringLiteral("%1: %2").arg(path, errorText(error))
                         : QStringLiteral("%1 に書き込めません: %2").arg(path, errorText(error)));
}

int usageError(const QString& message) {
    // One line: the whole help would bury the mistake.
    QString line = message;
    // The hint in brackets follows the message on the same line, so a closing 。 would end the
    // sentence too early.
    if (line.endsWith(u'。')) {
        line.chop(1);
    }
    writeStderr(QStringLiteral("mkctool: %1（詳しくは mkctool --help）\n").arg(line));
    return UsageError;
}

bool writeStdout(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Both checks are needed: fwrite may only fill the stdio buffer, and the error then shows up
    // first in fflush. Empty text passes, as 0 bytes written equals 0 wanted.
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
               static_cast<std::size_t>(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// The results are ignored because there is no further place to report to.
void writeStderr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

int runInfo(const QString& path) {
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    return print(infoReport(*table));
}

int runDump(const QString& path) {
    // Read once: the magic and the pets must come from the same bytes.
    const Result<QByteArray> file = readWholeFile(path, MaxCharaFileBytes);
    if (!file) {
        return failRead(path, file.error());
    }
    auto table = makeStartupTable();
    // A view, not a copy: `file` has to live until decoding is done, and on to the end of the
    // function for `magic`.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file->constData()),
                                 static_cast<std::size_t>(file->size()));
    if (const Result<void> decoded = DecodeCharaFile(bytes, *table); !decoded) {
        return failRead(path, decoded.error());
    }
    // The view checks no length and needs at least std::size(CharaMagic) bytes, so it is made only
    // after the decode has succeeded.
    const QByteArrayView magic(file->constData(), std::size(CharaMagic));
    return print(QString::fromUtf8(
        QJsonDocument(tableToJson(*table, magic)).toJson(QJsonDocument::Indented)));
}

// outPath is touched only in the last step. A JSON file that is too large, malformed or refused by
// applyJson leaves an existing output as it was.
int runBuild(const QString& jsonPath, const QString& outPath) {
    const Result<QByteArray> file = readWholeFile(jsonPath, MaxJsonBytes);
    if (!file) {
        return failRead(jsonPath, file.error());
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(*file, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The offset is made a string so that all three values fit one arg call; a path that
        // contains "%2" is then printed as typed.
        return fail(QStringLiteral("%1 は JSON として読めません（%2 バイト目: %3）。")
                        .arg(jsonPath, QString::number(parseError.offset),
                             jsonErrorText(parseError.error)));
    }
    // A top-level array is valid JSON, but doc.object() would turn it into an empty object and the
    // mistake would go unreported.
    if (!doc.isObject()) {
        return fail(QStringLiteral("%1: 一番外側がオブジェクトではありません。").arg(jsonPath));
    }
    auto table = makeStartupTable();
    if (const Result<void> applied = applyJson(doc.object(), *table); !applied) {
        return fail(QStringLiteral("%1: %2").arg(jsonPath, errorText(applied.error())));
    }
    if (const Result<void> saved = WriteCharaFile(outPath, *table); !saved) {
        return failSave(outPath, saved.error());
    }
    return Success;
}

} // namespace mokorin::mkctool
