// main() for window tests: a QApplication that outlives every test, with
// the translation, style and fonts of the program.
#include "ui/application_setup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    mokorin::ui::prepareApplication(app);
    return RUN_ALL_TESTS();
}
