// main() for tests that need a QGuiApplication: it must outlive every test
// and be destroyed before Qt's own static teardown.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
