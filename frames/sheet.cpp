/*
 * Draws pets' frames into a grid picture and reads such a picture back into the pet table.
 * Geometry turns a scale into pixel positions for both drawing and reading, so a change there also
 * affects sheets already saved. drawSheet stores the layout as text, recordedSheetLayout validates
 * that text, and layoutToRead settles on one layout before importSheet samples a frame. loadSheet
 * supplies the picture for importSheet and turns away oversized ones.
 */
#include "frames/sheet.h"

#include "frames/frame_drawing.h"
#include "frames/frame_layout.h"
#include "frames/japanese_fonts.h"
#include "frames/pet_row.h"
#include "frames/picture_loader.h"
#include "frames/work_picture.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <iterator>
#include <optional>

namespace mokorin {

namespace {

// Sheet geometry in pixels. Columns stay wide enough for their captions at
// small scales; the grid lines are the background left between the cells.
constexpr int GridLine = 1;
constexpr int HeaderHeight = 20;
constexpr int LabelWidth = 48;
// At scales 1 to 3 a frame is 16, 32 or 48 pixels wide and this minimum sets the column width;
// from scale 4 (64 pixels) the frame does.
constexpr int MinColumnWidth = 60;
constexpr int LabelPixelSize = 12;

// Where everything of a sheet at one scale lies; row 0 is the first pet shown.
struct Geometry {
    // side must stay declared before columnWidth: members are initialised in declaration order,
    // and columnWidth reads side.
    explicit Geometry(int scale)
        : side(FrameSide * scale), columnWidth(std::max(side, MinColumnWidth)) {}

    // Each column brings the grid line on its left, and the last term closes the right edge: at
    // scale 4 this is 1 + 48 + 9 * 65 + 1 = 635.
    qint64 width() const {
        return GridLine + LabelWidth + qint64{FrameCount} * (GridLine + columnWidth) + GridLine;
    }
    qint64 height(int rows) const {
        return GridLine + HeaderHeight + qint64{rows} * (GridLine + side) + GridLine;
    }
    // The rows a sheet of `sheetHeight` holds, if it holds whole ones.
    std::optional<int> rowsIn(int sheetHeight) const {
        // The inverse of height: at scale 4 a sheet 6522 high leaves 6500, which is 100 rows of
        // 65, while 6523 leaves a remainder and is refused. The first test also stops heights too
        // small for a single row, where the difference may be negative.
        const int rowsHeight = sheetHeight - 2 * GridLine - HeaderHeight;
        if (rowsHeight < GridLine + side || rowsHeight % (GridLine + side) != 0) {
            return std::nullopt;
        }
        return rowsHeight / (GridLine + side);
    }
    int columnX(int slot) const {
        return 2 * GridLine + LabelWidth + slot * (GridLine + columnWidth);
    }
    int rowY(int row) const { return 2 * GridLine + HeaderHeight + row * (GridLine + side); }
    // Where a column is wider than its frame, the frame is centred.
    QPoint frameAt(int row, int slot) const {
        // At scale 1 the 16-pixel frame sits (60 - 16) / 2 = 22 pixels into its column.
        // importSheet samples from this same point.
        return {columnX(slot) + (columnWidth - side) / 2, rowY(row)};
    }

    int side;
    int columnWidth;
};

QFont labelFont() {
    QFont font;
    font.setFamilies(japaneseFontFamilies());
    font.setPixelSize(LabelPixelSize);
    return font;
}

// The layout as text. "columns" is always the nine slots in order; it is
// recorded so that a sheet of some other arrangement is never misread.
const QString ScaleKey = QStringLiteral("mkc-sheet-scale");
const QString ColumnsKey = QStringLiteral("mkc-sheet-columns");
const QString FirstKey = QStringLiteral("mkc-sheet-first-pet");
const QString LastKey = QStringLiteral("mkc-sheet-last-pet");
const QString CountKey = QStringLiteral("mkc-sheet-pet-count");

Error unfit(Flaw flaw, const QImage& sheet) {
    return Error{.kind = ErrorKind::UnfitPicture,
                 .flaw = flaw,
                 .width = sheet.width(),
                 .height = sheet.height()};
}

// The layout a sheet must have to be read: the recorded one, checked
// against the hints, or one made from the hints and the sheet's height.
Result<SheetLayout> layoutToRead(const QImage& sheet, const SheetHints& hints, int petCount) {
    const Result<std::optional<SheetLayout>> recorded = recordedSheetLayout(sheet);
    if (!recorded) {
        return recorded.error();
    }
    if (*recorded) {
        // The recorded petCount is not compared with the table's. importSheet tests only lastPet,
        // so a sheet still reads into a table that has gained pets since.
        const SheetLayout& layout = **recorded;
        if (hints.scale && *hints.scale != layout.scale) {
            Error e = unfit(Flaw::SheetScaleDiffers, sheet);
            e.value = *hints.scale;
            e.limit = layout.scale;
            return e;
        }
        if (hints.firstPet && *hints.firstPet != layout.firstPet) {
            Error e = unfit(Flaw::SheetFirstDiffers, sheet);
            e.value = *hints.firstPet;
            e.limit = layout.firstPet;
            return e;
        }
        // A picture cropped or resized after drawing may still carry its text, so the size is
        // worked out again from the record. Here value and limit hold the expected width and
        // height, while unfit has filled in the actual ones.
        if (const QSize size = sheetSize(layout); size != sheet.size()) {
            Error e = unfit(Flaw::SheetSizeDiffers, sheet);
            e.value = size.width();
            e.limit = size.height();
            return e;
        }
        return layout;
    }
    if (!hints.scale) {
        return unfit(Flaw::NoSheetLayout, sheet);
    }
    assert(*hints.scale >= 1 && *hints.scale <= MaxSheetScale && hints.firstPet.value_or(1) >= 1);
    const Geometry g(*hints.scale);
    const std::optional<int> rows = g.rowsIn(sheet.height());
    // The width alone does not settle the scale, since 1, 2 and 3 all give 599 pixels, so the
    // height must also divide into whole rows. A height that suits two scales is read at the
    // hinted one.
    if (sheet.width() != g.width() || !rows) {
        Error e = unfit(Flaw::NotSheetAtScale, sheet);
        e.value = *hints.scale;
        return e;
    }
    const int first = hints.firstPet.value_or(1);
    // The last pet follows from the number of rows: 20 rows starting at pet 81 end at 100. It may
    // exceed petCount here; importSheet refuses that.
    return SheetLayout{.scale = *hints.scale,
                       .firstPet = first,
                       .lastPet = first + *rows - 1,
                       .petCount = petCount};
}

} // namespace

// 250 pets at 100 per page give 1-100, 101-200 and 201-250. A count of 0 gives no pages, and
// perPage must be positive for the loop to advance.
std::vector<SheetLayout> sheetPages(int petCount, int scale, int perPage) {
    assert(perPage >= 1);
    std::vector<SheetLayout> pages;
    for (int first = 1; first <= petCount; first += perPage) {
        pages.push_back({.scale = scale,
                         .firstPet = first,
                         .lastPet = std::min(first + perPage - 1, petCount),
                         .petCount = petCount});
    }
    return pages;
}

QString sheetPagePath(const QString& path, int page, int pages) {
    if (pages <= 1) {
        return path;
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // A dot starts an extension only when it comes after the last slash and is not the first
    // character of the name. "out.png" is cut at 3, while "a.b/out" and "dir/.png" take the number
    // at the very end.
    const qsizetype cut = dot > slash + 1 ? dot : path.size();
    const auto width = static_cast<int>(QString::number(pages).size());
    const QString number = QStringLiteral("%1").arg(page, width, 10, QChar(u'0'));
    return path.left(cut) + u'-' + number + path.mid(cut);
}

QSize sheetSize(const SheetLayout& layout) {
    const Geometry g(layout.scale);
    return {static_cast<int>(g.width()),
            static_cast<int>(g.height(layout.lastPet - layout.firstPet + 1))};
}

// Where a column is wider than its frame, light grey padding keeps the
// frame's white edge visible.
QImage drawSheet(const PetTable& table, const SheetLayout& layout) {
    const Geometry g(layout.scale);
    // Grayscale keeps the largest sheet (500 pets at scale 16) near 300 MB.
    QImage sheet(sheetSize(layout), QImage::Format_Grayscale8);
    if (sheet.isNull()) {
        return sheet;
    }
    sheet.fill(QColor(0x90, 0x90, 0x90));
    sheet.setText(ScaleKey, QString::number(layout.scale));
    sheet.setText(ColumnsKey, QString::number(FrameCount));
    sheet.setText(FirstKey, QString::number(layout.firstPet));
    sheet.setText(LastKey, QString::number(layout.lastPet));
    sheet.setText(CountKey, QString::number(layout.petCount));

    QPainter painter(&sheet);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    const auto label = [&](const QRect& cell, const QString& text) {
        painter.fillRect(cell, Qt::white);
        painter.drawText(cell, Qt::AlignCenter, text);
    };

    label(QRect(GridLine, GridLine, LabelWidth, HeaderHeight), QStringLiteral("ペット"));
    for (int s = 0; s < FrameCount; ++s) {
        label(QRect(g.columnX(s), GridLine, g.columnWidth, HeaderHeight), frameCaptionText(s));
    }
    WorkPicture work;
    for (int pet = layout.firstPet; pet <= layout.lastPet; ++pet) {
        const int row = pet - layout.firstPet;
        label(QRect(GridLine, g.rowY(row), LabelWidth, g.side), QString::number(pet));
        for (int s = 0; s < FrameCount; ++s) {
            painter.fillRect(QRect(g.columnX(s), g.rowY(row), g.columnWidth, g.side),
                             QColor(0xD8, 0xD8, 0xD8));
            // FastTransformation repeats points without blending, so each becomes a solid block of
            // scale x scale pixels. Smoothing would bring in greys, and reading back takes only
            // exact black as ink.
            const QImage frame =
                RenderFrame(work, table.PetImage[static_cast<std::size_t>(pet)], s)
                    .scaled(g.side, g.side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            painter.drawImage(g.frameAt(row, s), frame);
        }
    }
    return sheet;
}

Result<std::optional<SheetLayout>> recordedSheetLayout(const QImage& sheet) {
    const QString keys[] = {ScaleKey, ColumnsKey, FirstKey, LastKey, CountKey};
    std::optional<int> values[std::size(keys)];
    bool any = false;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const QString text = sheet.text(keys[i]);
        // A missing key gives a null string and no number, so a record with only some keys is
        // refused below, while one with none counts as no record.
        any = any || !text.isNull();
        values[i] = parsePlainNumber(text);
    }
    if (!any) {
        return std::optional<SheetLayout>();
    }
    // i is an index into keys, so the numbers passed below depend on the order of that array.
    const auto bad = [&](std::size_t i) {
        return Error{.kind = ErrorKind::UnfitPicture,
                     .flaw = Flaw::BadSheetLayout,
                     .detail = keys[i].toStdString(),
                     .width = sheet.width(),
                     .height = sheet.height()};
    };
    const auto& [scale, columns, first, last, count] = values;
    if (!scale || *scale < 1 || *scale > MaxSheetScale) {
        return bad(0);
    }
    if (!columns || *columns != FrameCount) {
        return bad(1);
    }
    // The count is checked before first and last because it bounds them: 1 <= first <= last <=
    // count <= MaxPet. Pets 201 to 300 of 250 are reported against the last-pet key.
    if (!count || *count < 1 || *count > MaxPet) {
        return bad(4);
    }
    if (!first || *first < 1 || *first > *count) {
        return bad(2);
    }
    if (!last || *last < *first || *last > *count) {
        return bad(3);
    }
    return std::optional<SheetLayout>(
        SheetLayout{.scale = *scale, .firstPet = *first, .lastPet = *last, .petCount = *count});
}

Result<int> importSheet(PetTable& table, const QImage& sheet, const SheetHints& hints) {
    const Result<SheetLayout> layout = layoutToRead(sheet, hints, table.PetCount);
    if (!layout) {
        return layout.error();
    }
    // This must stay ahead of the loop, which writes as it goes and uses the pet number directly
    // as an index into PetImage.
    if (layout->lastPet > table.PetCount) {
        Error e = unfit(Flaw::PetPastCount, sheet);
        e.value = layout->lastPet;
        e.limit = table.PetCount;
        return e;
    }
    const Geometry g(layout->scale);
    int changed = 0;
    for (int pet = layout->firstPet; pet <= layout->lastPet; ++pet) {
        ImageBlock& image = table.PetImage[static_cast<std::size_t>(pet)];
        for (int s = 0; s < FrameCount; ++s) {
            const FrameData frame =
                sampleFrame(sheet, g.frameAt(pet - layout->firstPet, s), layout->scale);
            const auto at = image.begin() + frameOffset(s);
            // Only the bytes after the header are compared, so a frame with an unusual header but
            // the same dots is left alone. When the dots differ, the copy replaces the header as
            // well.
            if (!std::equal(frame.begin() + FrameHeaderBytes, frame.end(), at + FrameHeaderBytes)) {
                std::copy(frame.begin(), frame.end(), at);
                ++changed;
            }
        }
    }
    return changed;
}

QSize largestSheetSize() {
    return sheetSize(
        {.scale = MaxSheetScale, .firstPet = 1, .lastPet = MaxPet, .petCount = MaxPet});
}

Result<QImage> loadSheet(const QString& path) {
    const Result<QByteArray> file = readWholeFile(path, MaxPictureFileBytes);
    if (!file) {
        return file.error();
    }
    const QSize largest = largestSheetSize();
    const auto tooLarge = [&largest](QSize size) -> std::optional<Error> {
        if (size.width() <= largest.width() && size.height() <= largest.height()) {
            return std::nullopt;
        }
        const bool wide = size.width() > largest.width();
        return Error{.kind = ErrorKind::PictureTooLarge,
                     .value = wide ? size.width() : size.height(),
                     .limit = wide ? largest.width() : largest.height()};
    };
    if (const auto refused = tooLarge(announcedPictureSize(*file))) {
        return *refused;
    }
    Result<QImage> picture = detectPictureFormat(*file) == "png"
                                 ? decodeBlackMask(*file)
                                 : decodePicture(*file, {.maxSide = MaxSheetSide,
                                                         .maxMegabytes = MaxWholeSheetMegabytes});
    // Some headers do not tell the size their picture decodes to (a GIF's
    // screen against its first image).
    if (picture) {
        if (const auto refused = tooLarge(picture->size())) {
            return *refused;
        }
    }
    return picture;
}

std::optional<int> parsePlainNumber(const QString& text) {
    // Six digits reach at most 999999, so value cannot overflow. Leading zeros pass ("007" is 7),
    // while signs and the digits of other scripts fail the range test below.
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

} // namespace mokorin
