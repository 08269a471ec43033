#include "io/evolution_text.h"
#include "io/text_view.h"

#include "data/field_map.h"

#include <QStringList>

namespace mokorin {

namespace {} // namespace

QString conditionText(const PetTable& table, int pet, int entry) {
    const auto byteAt = [&](int offset) {
        return int{table.paramByte(pet, condField(entry, offset))};
    };
    const int flags = byteAt(Cond::CondFlags);
    QStringList tests;
    for (const CondFlagInfo& flag : condFlagFields()) {
        const bool set = (flags & flag.mask) != 0;
        const QString caption = fromView(flag.caption);
        const int low = byteAt(flag.low);
        if (flag.high < 0) {
            // Set: "以上" (at least), clear: "未満" (below).
            if (!(set && low == 0)) {
                tests << caption + QString::number(low) + fromView(flag.itemTexts[set ? 1 : 0]);
            }
            continue;
        }
        // Set: between the two (inclusive), clear: outside them.
        const int high = byteAt(flag.high);
        if (set && low == 0 && high >= condFieldAt(flag.high)->maxValue) {
            continue;
        }
        tests << QStringLiteral("%1%2〜%3%4")
                     .arg(caption)
                     .arg(low)
                     .arg(high)
                     .arg(set ? QString() : QStringLiteral("以外"));
    }
    return tests.isEmpty() ? QStringLiteral("条件なし") : tests.join(u'・');
}

QString edgeLabel(const PetTable& table, const EvolutionEdge& edge) {
    if (edge.kind == EdgeKind::Condition) {
        return conditionText(table, edge.from, edge.index);
    }
    const int stone = table.paramWord(edge.from, lsUseField(edge.index));
    return stone == 0 ? QStringLiteral("ストーン未選択") : QStringLiteral("ストーン%1").arg(stone);
}

QString arrowLabel(const PetTable& table, const EvolutionArrow& arrow) {
    QStringList lines;
    for (const EvolutionEdge& way : arrow.ways) {
        lines << edgeLabel(table, way);
    }
    return lines.join(u'\n');
}

} // namespace mokorin
