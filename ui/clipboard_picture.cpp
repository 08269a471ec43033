/*
 * Turns clipboard data into either an image or a Japanese sentence saying why there is none,
 * trying the encoded image formats first and an image object last.
 */
#include "ui/clipboard_picture.h"

#include "frames/picture_loader.h"
#include "io/error_text.h"

#include <QMimeData>

namespace mokorin::ui {

ClipboardPicture clipboardPicture(const QMimeData& mime) {
    QString damaged;
    for (const QString& format : mime.formats()) {
        if (!format.startsWith(QLatin1String("image/"))) {
            continue;
        }
        Result<QImage> read = decodePicture(mime.data(format));
        if (read) {
            return {*read, {}};
        }
        // The first error is kept for the message, but a later format that decodes still wins.
        if (damaged.isEmpty()) {
            damaged = errorText(read.error());
        }
    }
    // Tested before the fallback below, so a picture that decodePicture() refused cannot come in
    // through imageData().
    if (!damaged.isEmpty()) {
        return {{}, QStringLiteral("クリップボードの画像が読めません（%1）。").arg(damaged)};
    }
    if (mime.hasImage()) { // a picture this process put there, already decoded
        const QImage image = qvariant_cast<QImage>(mime.imageData());
        if (!image.isNull()) {
            return {image, {}};
        }
    }
    return {{}, QStringLiteral("クリップボードに貼り付けられる画像がありません。")};
}

QString nothingPasted(const QString& why) {
    return why + QStringLiteral("何も貼り付けませんでした。");
}

} // namespace mokorin::ui
