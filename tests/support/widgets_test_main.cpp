// main() for window tests: a QApplication that outlives every test, with
// Qt's Japanese translation as in the program.
#include "ui/japanese_translation.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    mokorin::ui::installJapaneseTranslation(app);
    return RUN_ALL_TESTS();
}
