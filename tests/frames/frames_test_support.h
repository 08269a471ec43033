#pragma once
// Small file helpers for the picture tests (their main() holds the
// QGuiApplication).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>


namespace mokorin::test {

inline void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

} // namespace mokorin::test
