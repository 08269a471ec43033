/*
 * Chooses the Japanese wording for severities, fields, rules and problems. problemSentence does
 * the main work: it settles on a label for the field concerned, then fills the rule's template
 * with numbers from the problem and, for some rules, from the table. problemText puts the pet in
 * front of that sentence. The switches break on one case and return its text at the end of the
 * function, so a value outside the enum still gives a string.
 */
#include "io/problem_text.h"

#include "io/field_captions.h"
#include "io/text_view.h"

namespace mokorin {

QString severityWord(Severity severity) {
    switch (severity) {
    case Severity::Error: return QStringLiteral("エラー");
    case Severity::Warning: return QStringLiteral("警告");
    case Severity::Notice: break;
    }
    return QStringLiteral("注意");
}

QString severityKey(Severity severity) {
    switch (severity) {
    case Severity::Error: return QStringLiteral("error");
    case Severity::Warning: return QStringLiteral("warning");
    case Severity::Notice: break;
    }
    return QStringLiteral("notice");
}

// Compares against the output of severityWord and severityKey, so the words accepted are the words
// written. The ASCII name matches in any case, as in "WARNING"; the Japanese word must match
// exactly. Anything else, an empty name included, gives nullopt.
std::optional<Severity> severityNamed(const QString& name) {
    for (const Severity s : {Severity::Error, Severity::Warning, Severity::Notice}) {
        if (name == severityWord(s) || name.compare(severityKey(s), Qt::CaseInsensitive) == 0) {
            return s;
        }
    }
    return std::nullopt;
}

// Indexes count from 0 but are shown from 1, so condition index 1 reads as 進化条件 2. A field of the
// plain block is named without a number.
QString fieldLabel(const FieldSite& site) {
    const QString name = fromView(site.field->name);
    switch (site.group) {
    case FieldGroup::Block: break;
    case FieldGroup::Condition:
        return QStringLiteral("進化条件 %1 の %2").arg(site.index + 1).arg(name);
    case FieldGroup::LifeStone:
        return QStringLiteral("ライフストーン %1 の %2").arg(site.index + 1).arg(name);
    }
    return name;
}

// Only an UpTo field has a fixed end. For other fields the list ends at the pet count, so the
// result changes when pets are added or removed.
int listEnd(const PetTable& table, const FieldInfo& field) {
    return field.range == FieldRange::UpTo ? field.maxValue : table.PetCount;
}

QString ruleTitle(RuleId rule) {
    switch (rule) {
    case RuleId::ReferenceAboveCount: return QStringLiteral("ペットの数を超える番号");
    case RuleId::ValueOutsideList: return QStringLiteral("一覧にない値");
    case RuleId::EmptyFrontFrame: return QStringLiteral("点のない正面コマ");
    case RuleId::EvolvesIntoBlank: return QStringLiteral("空のペットへの進化");
    case RuleId::EvolvesIntoItself: return QStringLiteral("自分自身への進化");
    case RuleId::StoneWithoutTarget: return QStringLiteral("進化先のないライフストーン");
    case RuleId::TargetWithoutStone: return QStringLiteral("石のないライフストーン");
    case RuleId::WeightBoundsCrossed: return QStringLiteral("下限が上限より大きい体重");
    case RuleId::DotsWithoutValues: return QStringLiteral("値のないペット");
    case RuleId::StonesAtStartup: return QStringLiteral("初期値のままのライフストーン");
    case RuleId::Unreached: break;
    }
    return QStringLiteral("たどり着けないペット");
}

QString problemSentence(const PetTable& table, const Problem& p, FieldNaming naming) {
    const FieldSite* site = p.field ? fieldSiteAt(p.field->offset) : nullptr;
    QString label = site ? fieldLabel(*site) : QString();
    // A field with an empty caption keeps its dump label, so that the sentence does not lose its
    // subject.
    if (p.field && naming == FieldNaming::Caption && !fieldCaption(*p.field).isEmpty()) {
        label = fieldCaption(*p.field);
    }
    switch (p.rule) {
    case RuleId::ReferenceAboveCount:
        return QStringLiteral("%1 が %2 です。ペットは %3 匹なので、その番号のペットは"
                              "いません。")
            .arg(label)
            .arg(p.value)
            .arg(table.PetCount);
    // This sentence reads the field through `site`, so a problem of this rule must carry a field
    // whose offset fieldSiteAt knows.
    case RuleId::ValueOutsideList:
        return QStringLiteral("%1 が %2 です。一覧にあるのは 0〜%3 です。")
            .arg(label)
            .arg(p.value)
            .arg(listEnd(table, *site->field));
    case RuleId::EmptyFrontFrame:
        return QStringLiteral("%1に点が一つもありません。").arg(frameTitle(0));
    // QString::arg replaces every %2 at once, so the single value fills both places: 7 gives "7
    // です。ペット 7 には".
    case RuleId::EvolvesIntoBlank:
        return QStringLiteral("%1 が %2 です。ペット %2 には値も点もありません。")
            .arg(label)
            .arg(p.value);
    case RuleId::EvolvesIntoItself:
        return QStringLiteral("%1 が %2 で、自分自身へ進化します。").arg(label).arg(p.value);
    case RuleId::StoneWithoutTarget:
        return QStringLiteral("ライフストーン %1 は使う石が %2 ですが、進化先が未選択です。")
            .arg(p.index + 1)
            .arg(p.value);
    case RuleId::TargetWithoutStone:
        return QStringLiteral("ライフストーン %1 は進化先が %2 ですが、使う石が未選択です。")
            .arg(p.index + 1)
            .arg(p.value);
    case RuleId::WeightBoundsCrossed: {
        // Offset 0 within the condition gives the start of its entry, to which the two weight
        // offsets are added. The bounds come from the table as it is now, not from the problem.
        const int entry = condField(p.index, 0);
        return QStringLiteral("進化条件 %1 は体重が %2〜%3 の間を求めますが、下限が上限より"
                              "大きいです。")
            .arg(p.index + 1)
            .arg(table.paramByte(p.pet, entry + Cond::WeightMin))
            .arg(table.paramByte(p.pet, entry + Cond::WeightMax));
    }
    case RuleId::DotsWithoutValues:
        return QStringLiteral("コマに点はありますが、値がすべて 0 です。");
    case RuleId::StonesAtStartup:
        return QStringLiteral("ライフストーン %1 か所が起動時の初期値（石 %2 で"
                              "ペット %3 へ）のままです。")
            .arg(p.count)
            .arg(StartupStone)
            .arg(StartupStoneTarget);
    case RuleId::Unreached: break;
    }
    return QStringLiteral("捕まえられる場所がなく、このペットへ進化するペットもいません。");
}

// Pet 0 stands for the file as a whole. The sentence uses the default naming, so fields appear
// under their dump names.
QString problemText(const PetTable& table, const Problem& p) {
    const QString where =
        p.pet == 0 ? QStringLiteral("ファイル全体") : QStringLiteral("ペット %1").arg(p.pet);
    return where + QStringLiteral(": ") + problemSentence(table, p);
}

} // namespace mokorin
