#include "io/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mokorin {

ReadFileResult readWholeFile(const QString& path, qint64 maxBytes) {
    ReadFileResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString());
        return result;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        result.error = QStringLiteral("ファイルが大きすぎます（%1 バイト）。").arg(size);
        return result;
    }
    // Read one byte more than expected so that a file growing under us, or a
    // device reporting no size, is still bounded.
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("ファイルを読み込めません（%1）。").arg(file.errorString());
        result.bytes.clear();
    } else if (result.bytes.size() > maxBytes) {
        result.error = QStringLiteral("ファイルが大きすぎます。");
        result.bytes.clear();
    }
    return result;
}

std::optional<QString> writeAll(QIODevice& device, QByteArrayView data) {
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.data() + done, data.size() - done);
        if (n <= 0) {
            return QStringLiteral("書き込みに失敗しました（%1）。").arg(device.errorString());
        }
        done += n;
    }
    return std::nullopt;
}

std::optional<QString> saveFileAtomically(const QString& path, QByteArrayView data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("保存先のファイルを作れません（%1）。").arg(file.errorString());
    }
    if (auto err = writeAll(file, data)) {
        file.cancelWriting();
        return err;
    }
    // QSaveFile::commit() can report success after a failed final flush, so
    // flush and check ourselves first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("書き込みに失敗しました（%1）。").arg(reason);
    }
    if (!file.commit()) {
        return QStringLiteral("保存を完了できません（%1）。").arg(file.errorString());
    }
    return std::nullopt;
}

} // namespace mokorin
