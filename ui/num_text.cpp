/*
 * Turns numbers into the entries of lists and text back into numbers. Fields either bring their
 * own words or get a run of numbers, each with a space in front. leadingNumber skips such spaces,
 * so an entry of numText reads back as its number. The functions share no state.
 */
#include "ui/num_text.h"
#include "io/text_view.h"

#include <charconv>
#include <cmath>
#include <string>

namespace mokorin::ui {

QString numText(int n) {
    return QLatin1Char(' ') + QString::number(n);
}

QStringList numTexts(int from, int to) {
    QStringList list;
    // A reversed range, such as 1 to 0 with no pets, gives an empty list.
    list.reserve(to >= from ? to - from + 1 : 0);
    for (int n = from; n <= to; ++n) {
        list << numText(n);
    }
    return list;
}

QStringList fieldEntries(const FieldInfo& field, int petCount) {
    switch (field.range) {
    case FieldRange::Any: return {};
    case FieldRange::UpTo:
        if (!field.itemTexts.empty()) {
            QStringList words;
            for (const std::string_view text : field.itemTexts) {
                words << fromView(text);
            }
            return words;
        }
        return numTexts(0, field.maxValue);
    // With 3 pets this gives 0 to 3, so entry and pet number agree; PetChoice gives 1 to 3, one
    // ahead of the entry.
    case FieldRange::PetOrNone: return numTexts(0, petCount);
    case FieldRange::PetChoice: return numTexts(1, petCount);
    }
    return {};
}

QStringList flagEntries(const CondFlagInfo& flag) {
    return {fromView(flag.itemTexts[0]), fromView(flag.itemTexts[1])};
}

// Reads the longest number at the start and ignores the rest: " 12.5x" gives 12.5, "-.5" gives
// -0.5, and "." gives 0.
double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string s;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        s += char(text[i].unicode());
        ++i;
    }
    auto digits = [&] {
        bool any = false;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            s += char(text[i].unicode());
            ++i;
            any = true;
        }
        return any;
    };
    bool mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        s += '.';
        ++i;
        // digits() must stand first, or a number with a whole part would skip reading its
        // fraction.
        mantissa = digits() || mantissa;
    }
    if (!mantissa) {
        return 0.0;
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        const qsizetype mark = i;
        std::string exp = "e";
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            exp += char(text[i].unicode());
            ++i;
        }
        const std::size_t before = s.size();
        s += exp;
        if (!digits()) {
            s.resize(before); // "12e" is 12
            i = mark;
        }
    }
    // from_chars, unlike strtod, ignores the process locale's decimal point.
    const char* first = s.c_str();
    // from_chars accepts a minus but no plus.
    if (*first == '+')
        ++first;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, s.c_str() + s.size(), v);
    (void)end;
    // v is not set in this case: "1e999" becomes HUGE_VAL, "1e-999" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = s[0] == '-';
        const bool tiny = s.find("e-") != std::string::npos;
        return tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return v;
}

double roundHalfEven(double v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

} // namespace mokorin::ui
