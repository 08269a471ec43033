#include "io/evolution_text.h"
#include "io/text_view.h"

#include "data/field_map.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace mokorin {

QString conditionText(const PetTable& table, int pet, int entry) {
    const auto byteAt = [&](int offset) {
        return int{table.paramByte(pet, condField(entry, offset))};
    };
    // The tested quantities are bytes: a test every byte passes decides
    // nothing. Nor does one no byte passes: a fresh file's entries are all
    // zero, "below 0", and were that meant no fresh pet could ever evolve.
    constexpr int Top = std::numeric_limits<std::uint8_t>::max();
    const int flags = byteAt(Cond::CondFlags);
    QStringList tests;
    for (const CondFlagInfo& flag : condFlagFields()) {
        const bool set = (flags & flag.mask) != 0;
        const QString caption = fromView(flag.caption);
        const int low = byteAt(flag.low);
        if (flag.high < 0) {
            // Set: "以上" (at least), clear: "未満" (below); from 0 either
            // holds for every value or for none.
            if (low != 0) {
                tests << caption + QString::number(low) + fromView(flag.itemTexts[set ? 1 : 0]);
            }
            continue;
        }
        // Set: between the two (inclusive), clear: outside them. Reversed
        // bounds hold nothing between them; the whole range, nothing outside.
        const int high = byteAt(flag.high);
        if (low > high || (low == 0 && high == Top)) {
            continue;
        }
        const QString range =
            low == high ? QString::number(low) : QStringLiteral("%1〜%2").arg(low).arg(high);
        tests << caption + range + (set ? QString() : QStringLiteral("以外"));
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
