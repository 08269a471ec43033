// check, diff and graph: reading a table whole and reporting on it.

#include "tools/mkctool/commands.h"

#include "data/pet_check.h"
#include "frames/frame_layout.h"
#include "io/chara_file_io.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace mokorin::mkctool {

namespace {

int print(const QString& text) {
    if (!writeStdout(text)) {
        fail(QStringLiteral("標準出力に書き込めません。"));
        return Trouble;
    }
    return Same;
}

// The highest value the field's list offers in `table`.
int listEnd(const PetTable& table, const FieldInfo& f) {
    return f.range == FieldRange::UpTo ? f.maxValue : table.PetCount;
}

QString problemText(const PetTable& table, const PetProblem& p) {
    switch (p.what) {
    case ProblemKind::ReferenceAboveCount:
        return QStringLiteral("ペット %1: %2 が %3 です。ペットは %4 匹なので、その番号のペットは"
                              "いません。")
            .arg(p.pet)
            .arg(fieldLabel(*p.site))
            .arg(p.value)
            .arg(table.PetCount);
    case ProblemKind::ValueOutsideList:
        return QStringLiteral("ペット %1: %2 が %3 です。一覧にあるのは 0〜%4 です。")
            .arg(p.pet)
            .arg(fieldLabel(*p.site))
            .arg(p.value)
            .arg(listEnd(table, *p.site->field));
    case ProblemKind::EmptyFrontFrame: break;
    }
    return QStringLiteral("ペット %1: コマ 0（%2）に点が一つもありません。")
        .arg(p.pet)
        .arg(fromUtf8View(FrameCaption[0]));
}

QString problemKey(ProblemKind what) {
    switch (what) {
    case ProblemKind::ReferenceAboveCount: return QStringLiteral("referenceAboveCount");
    case ProblemKind::ValueOutsideList: return QStringLiteral("valueOutsideList");
    case ProblemKind::EmptyFrontFrame: break;
    }
    return QStringLiteral("emptyFrontFrame");
}

QJsonObject problemJson(const PetTable& table, const PetProblem& p) {
    QJsonObject o{{QStringLiteral("pet"), p.pet}, {QStringLiteral("problem"), problemKey(p.what)}};
    if (p.site) {
        o.insert(QStringLiteral("field"), fieldPath(*p.site));
        o.insert(QStringLiteral("offset"), p.site->offset);
        o.insert(QStringLiteral("value"), p.value);
        o.insert(QStringLiteral("max"), listEnd(table, *p.site->field));
    } else {
        o.insert(QStringLiteral("slot"), 0);
    }
    o.insert(QStringLiteral("text"), problemText(table, p));
    return o;
}

} // namespace

int runCheck(const QString& path, bool json) {
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        failRead(path, loaded.error());
        return Trouble;
    }
    const std::vector<PetProblem> problems = checkTable(*table);
    QString out;
    if (json) {
        QJsonArray list;
        for (const PetProblem& p : problems) {
            list.append(problemJson(*table, p));
        }
        out = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    } else {
        for (const PetProblem& p : problems) {
            out += problemText(*table, p) + u'\n';
        }
        out += problems.empty() ? QStringLiteral("問題はありません。\n")
                                : QStringLiteral("問題: %1 件\n").arg(problems.size());
    }
    if (const int printed = print(out); printed != Same) {
        return printed;
    }
    return problems.empty() ? Same : Found;
}

} // namespace mokorin::mkctool
