// Frames in and out of a character file. Every picture goes through a work
// picture exactly as in the editor, so a file imports here as it would there.

#include "tools/mkctool/commands.h"

#include "data/frame_pixels.h"
#include "frames/frame_drawing.h"
#include "frames/sheet.h"
#include "frames/work_picture.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "io/file_io.h"

#include <QBuffer>
#include <QImageWriter>

namespace mokorin::mkctool {

namespace {

// --scale: the sheet pixels each frame pixel takes, across and down.
constexpr int DefaultScale = 4;
constexpr int MaxScale = 16;

// Plain decimal digits only: "+1", " 1" and "1.0" are mistakes worth
// reporting rather than guessing at.
std::optional<int> parseNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

struct FrameRef {
    int pet = 0;
    int slot = 0;
};

// Checks PET and SLOT, reads the file into `table` and checks PET against its
// pet count. Returns the exit status on failure.
std::optional<int> openFrame(const QString& path, const QString& petText, const QString& slotText,
                             PetTable& table, FrameRef& frame) {
    const auto pet = parseNumber(petText);
    if (!pet || *pet < 1) {
        return usageError(QStringLiteral("PET は 1 以上の整数で指定してください: %1").arg(petText));
    }
    const auto slot = parseNumber(slotText);
    if (!slot || *slot >= FrameCount) {
        return usageError(QStringLiteral("SLOT は 0〜%1 の整数で指定してください: %2")
                              .arg(FrameCount - 1)
                              .arg(slotText));
    }
    if (const Result<void> loaded = LoadCharaFile(path, table); !loaded) {
        return failRead(path, loaded.error());
    }
    if (*pet > table.PetCount) {
        return usageError(QStringLiteral("ペット %1 はありません（%2 のペットは %3 匹です）。")
                              .arg(*pet)
                              .arg(path)
                              .arg(table.PetCount));
    }
    frame = {*pet, *slot};
    return std::nullopt;
}

std::optional<QByteArray> encodeImage(const QImage& image, const char* format, QString& why) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        why = writer.errorString();
        return std::nullopt;
    }
    return bytes;
}

int saveOrFail(const QString& path, QByteArrayView bytes) {
    if (const Result<void> saved = saveFileAtomically(path, bytes); !saved) {
        return failSave(path, saved.error());
    }
    return Success;
}

enum class ExportFormat { Png, Bmp, Raw };

// Only a lower-case ".mmp" is a raw file: that is the only name the import
// reads back as one.
std::optional<ExportFormat> exportFormat(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return ExportFormat::Png;
    }
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        return ExportFormat::Bmp;
    }
    if (path.endsWith(QLatin1String(".mmp"), Qt::CaseSensitive)) {
        return ExportFormat::Raw;
    }
    return std::nullopt;
}

} // namespace

int runFrameImport(const QString& path, const QString& pet, const QString& slot,
                   const QString& picturePath, const std::optional<QString>& outPath) {
    auto table = makeStartupTable();
    FrameRef frame;
    if (auto status = openFrame(path, pet, slot, *table, frame)) {
        return *status;
    }
    WorkPicture picture;
    if (const Result<void> loaded = LoadPictureFile(picturePath, picture); !loaded) {
        return fail(QStringLiteral("%1 を画像として読み込めません: %2")
                        .arg(picturePath, errorText(loaded.error())));
    }
    StoreFrame(picture, table->PetImage[static_cast<std::size_t>(frame.pet)], frame.slot);
    const QString out = outPath.value_or(path);
    if (const Result<void> saved = WriteCharaFile(out, *table); !saved) {
        return failSave(out, saved.error());
    }
    return Success;
}

int runFrameExport(const QString& path, const QString& pet, const QString& slot,
                   const QString& outPath) {
    const auto format = exportFormat(outPath);
    if (!format) {
        return usageError(
            QStringLiteral("OUT は .png・.bmp・.mmp のどれかで終わる名前にしてください: %1")
                .arg(outPath));
    }
    auto table = makeStartupTable();
    FrameRef frame;
    if (auto status = openFrame(path, pet, slot, *table, frame)) {
        return *status;
    }
    const ImageBlock& image = table->PetImage[static_cast<std::size_t>(frame.pet)];
    if (*format == ExportFormat::Raw) {
        // Always a 16 x 16 header: a never-imported frame has zeros there,
        // which in a raw file would mean an empty picture.
        QByteArray bytes("\x10\x00\x10\x00", FrameHeaderBytes);
        const int pixels = frameOffset(frame.slot) + FrameHeaderBytes;
        bytes.append(reinterpret_cast<const char*>(image.data()) + pixels,
                     FrameBytes - FrameHeaderBytes);
        return saveOrFail(outPath, bytes);
    }
    WorkPicture work;
    const QImage picture = RenderFrame(work, image, frame.slot);
    QString why;
    const auto bytes = encodeImage(picture, *format == ExportFormat::Png ? "png" : "bmp", why);
    if (!bytes) {
        return fail(QStringLiteral("画像を作れません: %1").arg(why));
    }
    return saveOrFail(outPath, *bytes);
}

int runSheet(const QString& path, const QString& outPath, const std::optional<QString>& scaleText) {
    const auto scale = scaleText ? parseNumber(*scaleText) : std::optional<int>(DefaultScale);
    if (!scale || *scale < 1 || *scale > MaxScale) {
        return usageError(QStringLiteral("--scale は 1〜%1 の整数で指定してください: %2")
                              .arg(MaxScale)
                              .arg(scaleText.value_or(QString())));
    }
    if (!outPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return usageError(
            QStringLiteral("OUT.png は .png で終わる名前にしてください: %1").arg(outPath));
    }
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    const QImage sheet = drawSheet(*table, *scale);
    if (sheet.isNull()) {
        return fail(QStringLiteral("一覧の画像が大きすぎて作れません（ペット %1 匹、拡大率 %2）。")
                        .arg(table->PetCount)
                        .arg(*scale));
    }
    QString why;
    const auto bytes = encodeImage(sheet, "png", why);
    if (!bytes) {
        return fail(QStringLiteral("PNG を作れません: %1").arg(why));
    }
    return saveOrFail(outPath, *bytes);
}

} // namespace mokorin::mkctool
