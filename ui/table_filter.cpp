/*
 * Turns a filter line into column conditions and pet-number ranges, and tests pets against them.
 * parseFilter folds the text to one width, splits it at blanks and joins words until a comparison
 * sign and its value are found; a lone number or range goes to the pet list instead. An unknown
 * column or unreadable value ends the parse with an error, and so do words left over without a
 * condition. accepts then compares the table's values with what was parsed.
 */
#include "ui/table_filter.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace mokorin::ui {

namespace {

// Full-width forms become ASCII, half-width katakana full-width; the
// comparison signs people type in Japanese become the ASCII ones.
QString folded(const QString& text) {
    // Comes before any matching: full-width ＞ becomes > here, while ≦ and its like are left as
    // they are and need the replacements below.
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.replace(QChar(0x2266), QStringLiteral("<=")); // ≦
    t.replace(QChar(0x2267), QStringLiteral(">=")); // ≧
    t.replace(QChar(0x2264), QStringLiteral("<=")); // ≤
    t.replace(QChar(0x2265), QStringLiteral(">=")); // ≥
    t.replace(QChar(0x2260), QStringLiteral("!=")); // ≠
    return t;
}

struct OpText {
    const char* text;
    CompareOp op;
};
// Longest first, so that "<=" is not read as "<".
constexpr std::array<OpText, 8> Ops = {{
    {"<=", CompareOp::LessOrEqual},
    {">=", CompareOp::GreaterOrEqual},
    {"!=", CompareOp::NotEqual},
    {"<>", CompareOp::NotEqual},
    {"==", CompareOp::Equal},
    {"<", CompareOp::Less},
    {">", CompareOp::Greater},
    {"=", CompareOp::Equal},
}};

bool petNumbers(const QString& token, std::vector<ValueRange>& pets) {
    // At most four digits, so toInt cannot overflow. 「12」 gives 12 to 12, and 「20-10」 is turned
    // round to 10 to 20.
    static const QRegularExpression range(QStringLiteral("^(\\d{1,4})(?:-(\\d{1,4}))?$"));
    const QRegularExpressionMatch m = range.match(token);
    if (!m.hasMatch()) {
        return false;
    }
    const int low = m.captured(1).toInt();
    const int high = m.captured(2).isEmpty() ? low : m.captured(2).toInt();
    pets.push_back({std::min(low, high), std::max(low, high)});
    return true;
}

bool compare(int a, CompareOp op, int b) {
    switch (op) {
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return a != b;
    case CompareOp::Less: return a < b;
    case CompareOp::LessOrEqual: return a <= b;
    case CompareOp::Greater: return a > b;
    case CompareOp::GreaterOrEqual: return a >= b;
    }
    return false;
}

} // namespace

bool TableFilter::accepts(const PetTable& table, int pet) const {
    // Number ranges are alternatives, while the conditions must all hold; with neither, every pet
    // passes.
    if (!pets.empty() && std::none_of(pets.begin(), pets.end(), [pet](const ValueRange& r) {
            return pet >= r.low && pet <= r.high;
        })) {
        return false;
    }
    return std::all_of(terms.begin(), terms.end(), [&](const FilterTerm& t) {
        return compare(fieldValue(table, pet, *t.column->field), t.op, t.value);
    });
}

ParsedFilter parseFilter(const QString& text) {
    ParsedFilter parsed;
    const QStringList tokens =
        folded(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString pending; // words of a caption with blanks in it, waiting for its sign
    for (const QString& token : tokens) {
        // For 「体重 >= 11」 this grows from 「体重」 to 「体重 >=」 to the whole, and is scanned afresh each
        // time.
        const QString part = pending.isEmpty() ? token : pending + QLatin1Char(' ') + token;
        qsizetype at = -1;
        const OpText* found = nullptr;
        // The leftmost sign wins, and the order of Ops decides between signs starting at the same
        // place.
        for (qsizetype i = 0; i < part.size() && !found; ++i) {
            for (const OpText& o : Ops) {
                if (part.mid(i).startsWith(QLatin1String(o.text))) {
                    at = i;
                    found = &o;
                    break;
                }
            }
        }
        if (!found) {
            // Only with no words pending: in 「体重 12」 the 12 joins the caption, and the text ends
            // in the error below instead of selecting pet 12.
            if (pending.isEmpty() && petNumbers(part, parsed.filter.pets)) {
                continue;
            }
            pending = part;
            continue;
        }
        const QString valueText = part.mid(at + static_cast<qsizetype>(qstrlen(found->text)));
        if (valueText.trimmed().isEmpty()) {
            pending = part; // 「体重 >= 11」: the value is the next word
            continue;
        }
        pending.clear();
        const ParamColumn* column = columnCaptioned(part.left(at));
        if (!column) {
            // Conditions read before the failing one stay in parsed.filter, so a caller has to
            // look at error first.
            parsed.error =
                QStringLiteral("「%1」という列はありません。").arg(part.left(at).trimmed());
            return parsed;
        }
        const std::optional<int> value = columnValueOf(*column->field, valueText);
        if (!value) {
            parsed.error =
                QStringLiteral("「%1」の値「%2」が読めません。").arg(column->caption, valueText);
            return parsed;
        }
        parsed.filter.terms.push_back({column, found->op, *value});
    }
    if (!pending.isEmpty()) {
        parsed.error =
            QStringLiteral("「%1」は条件になっていません（例: 体重>100、寿命<=20、12）。")
                .arg(pending);
    }
    return parsed;
}

} // namespace mokorin::ui
