#pragma once
// The parameter table's filter line: conditions on columns (「体重>100」,
// 「寿命<=20 能力=ゲットの確率大」) and pet numbers (「12」, 「10-20」),
// separated by blanks. A row is kept when it meets every condition and, if
// any numbers are given, is one of them. Captions and words match whatever
// their width (ﾗｲﾌｽﾄｰﾝ = ライフストーン, ＞ = >), with or without blanks.

#include "data/pet_table.h"
#include "ui/parameter_columns.h"

#include <QString>

#include <vector>

namespace mokorin::ui {

enum class CompareOp : std::uint8_t { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct FilterTerm {
    const ParamColumn* column;
    CompareOp op;
    int value;
};

struct TableFilter {
    std::vector<FilterTerm> terms;
    std::vector<ValueRange> pets; // number ranges; none = every pet

    bool empty() const { return terms.empty() && pets.empty(); }
    bool accepts(const PetTable& table, int pet) const;
};

struct ParsedFilter {
    TableFilter filter;
    QString error; // empty when the whole text was understood
};

ParsedFilter parseFilter(const QString& text);

} // namespace mokorin::ui
