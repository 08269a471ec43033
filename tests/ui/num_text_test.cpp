/*
 * Checks the texts that number lists show, the reading of a number from the front of a text, and
 * rounding with ties going to the even neighbour.
 */
#include "ui/num_text.h"

#include <gtest/gtest.h>

using namespace mokorin::ui;

TEST(NumText, EntriesAndReadingBack) {
    EXPECT_EQ(numText(0), QStringLiteral(" 0"));
    EXPECT_EQ(numTexts(1, 3), (QStringList{" 1", " 2", " 3"}));
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops where the number ends: "1e" has no exponent digits and gives 1.
    const Case cases[] = {
        {" 12", 12},  {"  5", 5},      {"", 0},     {"abc", 0},  {"12abc", 12},
        {"2.5", 2.5}, {"-3", -3},      {"+4", 4},   {".5", 0.5}, {"1e3", 1000},
        {"1e", 1},    {"1.5e+1x", 15}, {"0x1A", 0}, {"017", 17}, {"- 3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(0.4), 0);
}
