#include "frames/sheet.h"

#include "frames/frame_drawing.h"
#include "frames/frame_layout.h"
#include "frames/work_picture.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace mokorin {

namespace {

// Sheet geometry in pixels. Columns stay wide enough for their captions at
// small scales; the grid lines are the background left between the cells.
constexpr int GridLine = 1;
constexpr int HeaderHeight = 20;
constexpr int LabelWidth = 48;
constexpr int MinColumnWidth = 60;
constexpr int LabelPixelSize = 12;

QFont labelFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(LabelPixelSize);
    return font;
}

} // namespace

// Where a column is wider than its frame, light grey padding keeps the
// frame's white edge visible.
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
        const std::string_view caption = FrameCaption[static_cast<std::size_t>(s)];
        label(QRect(columnX(s), GridLine, columnWidth, HeaderHeight),
              QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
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

} // namespace mokorin
