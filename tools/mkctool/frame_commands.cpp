// Frames in and out of a character file. Every picture goes through a work
// picture exactly as in the editor, so a file imports here as it would there.

#include "tools/mkctool/commands.h"

#include "frames/frame_drawing.h"
#include "frames/frame_layout.h"
#include "frames/work_picture.h"
#include "io/chara_file_io.h"
#include "io/file_io.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace mokorin::mkctool {

namespace {

// Sheet geometry in pixels. Columns stay wide enough for their captions at
// small scales; the grid lines are the background left between the cells.
constexpr int GridLine = 1;
constexpr int HeaderHeight = 20;
constexpr int LabelWidth = 48;
constexpr int MinColumnWidth = 60;
constexpr int LabelPixelSize = 12;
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

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    if (auto reason = LoadCharaFile(path, table)) {
        return fail(QStringLiteral("%1 を読み込めません: %2").arg(path, *reason));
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
    if (auto failure = saveFileAtomically(path, bytes)) {
        return failSave(path, *failure);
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

QFont labelFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(LabelPixelSize);
    return font;
}

// One row per pet under a row of captions; a null image when it cannot be
// allocated. Where a column is wider than its frame, light grey padding keeps
// the frame's white edge visible.
QImage drawSheet(const PetTable& table, int scale) {
    const int side = FrameSide * scale;
    const int columnWidth = std::max(side, MinColumnWidth);
    const qint64 width =
        GridLine + LabelWidth + qint64{FrameCount} * (GridLine + columnWidth) + GridLine;
    const qint64 height =
        GridLine + HeaderHeight + qint64{table.PetCount} * (GridLine + side) + GridLine;
    // Grayscale keeps the largest sheet (500 pets at scale 16) near 300 MB.
    QImage sheet(static_cast<int>(width), static_cast<int>(height), QImage::Format_Grayscale8);
    if (sheet.isNull()) {
        return sheet;
    }
    sheet.fill(QColor(0x90, 0x90, 0x90));

    QPainter painter(&sheet);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    const auto columnX = [&](int slot) {
        return 2 * GridLine + LabelWidth + slot * (GridLine + columnWidth);
    };
    const auto rowY = [&](int pet) {
        return 2 * GridLine + HeaderHeight + (pet - 1) * (GridLine + side);
    };
    const auto label = [&](const QRect& cell, const QString& text) {
        painter.fillRect(cell, Qt::white);
        painter.drawText(cell, Qt::AlignCenter, text);
    };

    label(QRect(GridLine, GridLine, LabelWidth, HeaderHeight), QStringLiteral("ペット"));
    for (int s = 0; s < FrameCount; ++s) {
        label(QRect(columnX(s), GridLine, columnWidth, HeaderHeight),
              fromView(FrameCaption[static_cast<std::size_t>(s)]));
    }
    WorkPicture work;
    for (int pet = 1; pet <= table.PetCount; ++pet) {
        label(QRect(GridLine, rowY(pet), LabelWidth, side), QString::number(pet));
        for (int s = 0; s < FrameCount; ++s) {
            painter.fillRect(QRect(columnX(s), rowY(pet), columnWidth, side),
                             QColor(0xD8, 0xD8, 0xD8));
            const QImage frame =
                RenderFrame(work, table.PetImage[static_cast<std::size_t>(pet)], s)
                    .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            painter.drawImage(columnX(s) + (columnWidth - side) / 2, rowY(pet), frame);
        }
    }
    return sheet;
}

} // namespace

int runFrameImport(const QString& path, const QString& pet, const QString& slot,
                   const QString& picturePath, const std::optional<QString>& outPath) {
    auto table = startupTable();
    FrameRef frame;
    if (auto status = openFrame(path, pet, slot, *table, frame)) {
        return *status;
    }
    WorkPicture picture;
    if (!LoadPictureFile(picturePath, picture)) {
        return fail(
            QStringLiteral("%1 を画像として読み込めません（読めないか、対応していない形式です）。")
                .arg(picturePath));
    }
    StoreFrame(picture, table->PetImage[static_cast<std::size_t>(frame.pet)], frame.slot);
    const QString out = outPath.value_or(path);
    if (auto failure = WriteCharaFile(out, *table)) {
        return failSave(out, *failure);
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
    auto table = startupTable();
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
    auto table = startupTable();
    if (auto reason = LoadCharaFile(path, *table)) {
        return fail(QStringLiteral("%1 を読み込めません: %2").arg(path, *reason));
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
