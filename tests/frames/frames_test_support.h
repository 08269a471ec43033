#pragma once
// A QGuiApplication for the picture tests, and small file helpers.

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace mokorin::test {

inline void ensureGuiApp() {
    static int argc = 1;
    static char name[] = "test_frames";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app;
    if (!qGuiApp) app = std::make_unique<QGuiApplication>(argc, argv);
}

inline void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

} // namespace mokorin::test
