// Frames in and out of a character file. Every picture goes through a work
// picture exactly as in the editor, so a file imports here as it would there.

#include "tools/mkctool/commands.h"

#include "frames/anim_gif.h"
#include "frames/anim_phases.h"
#include "frames/frame_drawing.h"
#include "frames/pet_row.h"
#include "frames/picture_loader.h"
#include "frames/sheet.h"
#include "frames/work_picture.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "io/file_io.h"
#include "io/text_view.h"

#include <QStringList>

#include <climits>

namespace mokorin::mkctool {

namespace {

// An option's number from `low` to `high`, or the usage error's exit status.
std::optional<int> optionNumber(const char* option, const std::optional<QString>& text, int low,
                                int high, std::optional<int>& value) {
    // An empty result means "carry on", not "no number". When the option is absent, `value` keeps
    // what the caller put there, which is how defaults survive.
    if (!text) {
        return std::nullopt;
    }
    // `value` is overwritten even when the text is bad, so a caller must leave on a returned
    // status and not use it.
    value = parsePlainNumber(*text);
    if (value && *value >= low && *value <= high) {
        return std::nullopt;
    }
    // INT_MAX as `high` stands for "no upper limit", so the message says "1 以上" instead of
    // printing 2147483647.
    const QString range = high == INT_MAX ? QStringLiteral("%1 以上").arg(low)
                                          : QStringLiteral("%1〜%2").arg(low).arg(high);
    return usageError(QStringLiteral("--%1 は %2 の整数で指定してください: %3")
                          .arg(QLatin1String(option), range, *text));
}

// Pets count from 1 and slots from 0. The zeros are placeholders until openFrame succeeds, as no
// pet 0 is accepted.
struct FrameRef {
    int pet = 0;
    int slot = 0;
};

// Checks PET and SLOT, reads the file into `table` and checks PET against its
// pet count. Returns the exit status on failure.
std::optional<int> openFrame(const QString& path, const QString& petText, const QString& slotText,
                             PetTable& table, FrameRef& frame) {
    // Whatever can be judged from the arguments alone is checked before the file is read. The
    // upper limit for PET has to wait, since it is the file's own pet count.
    const auto pet = parsePlainNumber(petText);
    if (!pet || *pet < 1) {
        return usageError(QStringLiteral("PET は 1 以上の整数で指定してください: %1").arg(petText));
    }
    const auto slot = parsePlainNumber(slotText);
    // FrameCount itself is already one too many, hence the FrameCount - 1 in the message.
    if (!slot || *slot >= FrameCount) {
        return usageError(QStringLiteral("SLOT は 0〜%1 の整数で指定してください: %2")
                              .arg(FrameCount - 1)
                              .arg(slotText));
    }
    if (const Result<void> loaded = LoadCharaFile(path, table); !loaded) {
        return failRead(path, loaded.error());
    }
    // The callers index PetImage with the pet number unshifted, so this check keeps them within
    // the pets the file has. It counts as a usage error (2), while an unreadable file gives
    // Failure (1).
    if (*pet > table.PetCount) {
        return usageError(QStringLiteral("ペット %1 はありません（%2 のペットは %3 匹です）。")
                              .arg(*pet)
                              .arg(path)
                              .arg(table.PetCount));
    }
    // Set only after every check has passed, so a failed call leaves `frame` unchanged.
    frame = {*pet, *slot};
    return std::nullopt;
}

int saveOrFail(const QString& path, QByteArrayView bytes) {
    if (const Result<void> saved = saveFileAtomically(path, bytes); !saved) {
        return failSave(path, saved.error());
    }
    return Success;
}

// The preview cell a caption names, as --only gives it.
std::optional<int> previewCellNamed(const QString& caption) {
    for (int cell = 0; cell < PreviewCells; ++cell) {
        // The match is exact, case and spaces included. The position in PreviewCaption is the cell
        // number that encodeAnimationGif takes.
        if (fromView(PreviewCaption[static_cast<std::size_t>(cell)]) == caption) {
            return cell;
        }
    }
    return std::nullopt;
}

// Points that look black but are not exact black, so import as white.
struct DarkPoints {
    // Counts all the dark points, while `first` and `colour` describe just the first one met,
    // going row by row from the top left.
    int count = 0;
    QPoint first;
    QRgb colour = 0;
};

// The dark points of a picture none of whose points is exact black, which
// therefore imports as an empty frame; nothing when some point is black or
// none is dark (an empty frame meant as one).
std::optional<DarkPoints> darkPointsOfEmptyFrame(const WorkPicture& picture) {
    DarkPoints dark;
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            const QRgb point = picture.samplePoint(x, y);
            // Compares the whole value, alpha byte included, so black has to arrive from
            // samplePoint as 0; 0xFF000000 would be counted as dark instead. One such point ends
            // the search, because the frame is then not empty.
            if (point == 0) {
                return std::nullopt;
            }
            // The count is raised only for dark points, since && skips it otherwise, and the old
            // value 0 singles out the first. By qGray a point of (16,16,16) is dark, while
            // (128,128,128) gives exactly 128 and is not.
            if (qGray(point) < 128 && dark.count++ == 0) {
                dark.first = {x, y};
                dark.colour = point;
            }
        }
    }
    return dark.count > 0 ? std::optional(dark) : std::nullopt;
}

// Only a warning: the import goes on and the exit status does not change.
void warnEmptyFrame(const QString& picturePath, int slot, const DarkPoints& dark) {
    writeStderr(QStringLiteral("mkctool: 警告: %1 の左上 16×16 に真っ黒 (0,0,0) の点がないため、"
                               "コマ %2 は空になりました。黒になるのは真っ黒の点だけで、"
                               "暗い点 %3 個（(%4,%5) の #%6 など）は白になります。\n")
                    .arg(picturePath)
                    .arg(slot)
                    .arg(dark.count)
                    .arg(dark.first.x())
                    .arg(dark.first.y())
                    .arg(dark.colour & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

} // namespace

// Changes are made to the table in memory and saved last, so a bad argument, character file or
// picture leaves the output file untouched.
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
    // Looks at the same work picture that was just stored. The warning comes before the save, so
    // it appears even when the save then fails.
    if (const auto dark = darkPointsOfEmptyFrame(picture)) {
        warnEmptyFrame(picturePath, frame.slot, *dark);
    }
    // Without an output path the character file that was read is itself replaced.
    const QString out = outPath.value_or(path);
    if (const Result<void> saved = WriteCharaFile(out, *table); !saved) {
        return failSave(out, saved.error());
    }
    return Success;
}

int runFrameExport(const QString& path, const QString& pet, const QString& slot,
                   const QString& outPath) {
    // The ending of OUT picks the format, and a wrong one is refused before the character file is
    // opened.
    const auto format = frameFileFormatFor(outPath);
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
    // The picture is encoded whole in memory first, so an encoding error does not touch OUT.
    const Result<QByteArray> bytes =
        encodeFrame(table->PetImage[static_cast<std::size_t>(frame.pet)], frame.slot, *format);
    if (!bytes) {
        return fail(errorText(bytes.error()));
    }
    return saveOrFail(outPath, *bytes);
}

int runSheet(const QString& path, const QString& outPath, const std::optional<QString>& scaleText,
             const std::optional<QString>& perPageText) {
    // These start with the defaults, so after the two checks both hold a number whether or not the
    // option was given, and can be dereferenced below.
    std::optional<int> scale = DefaultSheetScale;
    std::optional<int> perPage = DefaultPetsPerPage;
    if (auto status = optionNumber("scale", scaleText, 1, MaxSheetScale, scale)) {
        return *status;
    }
    if (auto status = optionNumber("per-page", perPageText, 1, INT_MAX, perPage)) {
        return *status;
    }
    if (!outPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return usageError(
            QStringLiteral("OUT.png は .png で終わる名前にしてください: %1").arg(outPath));
    }
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    const std::vector<SheetLayout> pages = sheetPages(table->PetCount, *scale, *perPage);
    const int pageCount = static_cast<int>(pages.size());
    // Pages are drawn, encoded and saved one at a time, which keeps a single page image in memory.
    // It is not all or nothing: if page 3 fails, pages 1 and 2 stay on disk.
    for (int i = 0; i < pageCount; ++i) {
        const SheetLayout& layout = pages[static_cast<std::size_t>(i)];
        const QImage sheet = drawSheet(*table, layout);
        // The message names the page's pets and the scale because those are what the user can
        // reduce, through --per-page and --scale.
        if (sheet.isNull()) {
            return fail(
                QStringLiteral("一覧の画像が大きすぎて作れません（ペット %1〜%2、拡大率 %3）。")
                    .arg(layout.firstPet)
                    .arg(layout.lastPet)
                    .arg(layout.scale));
        }
        const Result<QByteArray> bytes = encodePicture(sheet, "png");
        if (!bytes) {
            return fail(errorText(bytes.error()));
        }
        // Page numbers start at 1 while `i` starts at 0. The page count goes along too, so that
        // the name can depend on how many pages there are.
        if (const int status = saveOrFail(sheetPagePath(outPath, i + 1, pageCount), *bytes);
            status != Success) {
            return status;
        }
    }
    return Success;
}

int runSheetImport(const QString& path, const QString& sheetPath,
                   const std::optional<QString>& outPath, const std::optional<QString>& scaleText,
                   const std::optional<QString>& firstText) {
    // No defaults are filled in here, unlike in runSheet: an option left out stays a missing hint,
    // and importSheet has to find the layout from the sheet.
    SheetHints hints;
    if (auto status = optionNumber("scale", scaleText, 1, MaxSheetScale, hints.scale)) {
        return *status;
    }
    // The file is not loaded yet, so the limit is MaxPet and not the file's own pet count.
    if (auto status = optionNumber("first", firstText, 1, MaxPet, hints.firstPet)) {
        return *status;
    }
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    const Result<QImage> sheet = loadSheet(sheetPath);
    if (!sheet) {
        return fail(QStringLiteral("%1 を画像として読み込めません: %2")
                        .arg(sheetPath, errorText(sheet.error())));
    }
    // The sheet is read into the table in memory, so leaving on an error discards whatever was
    // changed and the file keeps its pets.
    if (const Result<int> read = importSheet(*table, *sheet, hints); !read) {
        // This flaw has its own message because the user can cure it with --scale and --first; the
        // others are described by errorText.
        if (read.error().flaw == Flaw::NoSheetLayout) {
            return fail(QStringLiteral("%1 を一覧として読み込めません: 一覧の配置が画像に"
                                       "記録されていません。--scale N で拡大率を指定して"
                                       "ください（最初の行がペット 1 でなければ --first P も）。")
                            .arg(sheetPath));
        }
        return fail(QStringLiteral("%1 を一覧として読み込めません: %2")
                        .arg(sheetPath, errorText(read.error())));
    }
    const QString out = outPath.value_or(path);
    if (const Result<void> saved = WriteCharaFile(out, *table); !saved) {
        return failSave(out, saved.error());
    }
    return Success;
}

int runAnim(const QString& path, const QString& petText, const QString& outPath,
            const std::optional<QString>& scaleText, const std::optional<QString>& onlyText) {
    std::optional<int> scale = DefaultAnimScale;
    if (auto status = optionNumber("scale", scaleText, 1, MaxAnimScale, scale)) {
        return *status;
    }
    // Stands for the whole preview unless --only names a single cell.
    int cell = AllPreviewCells;
    if (onlyText) {
        const auto named = previewCellNamed(*onlyText);
        if (!named) {
            QStringList captions;
            // The choices are listed from the same table that previewCellNamed searches, so the
            // message cannot drift from what is accepted.
            for (const std::string_view caption : PreviewCaption) {
                captions << fromView(caption);
            }
            return usageError(QStringLiteral("--only は %1 のどれかで指定してください: %2")
                                  .arg(captions.join(QStringLiteral("・")), *onlyText));
        }
        cell = *named;
    }
    if (!outPath.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        return usageError(
            QStringLiteral("OUT.gif は .gif で終わる名前にしてください: %1").arg(outPath));
    }
    // The same two-step check of PET as in openFrame, which cannot be used here because it also
    // demands a slot.
    const auto pet = parsePlainNumber(petText);
    if (!pet || *pet < 1) {
        return usageError(QStringLiteral("PET は 1 以上の整数で指定してください: %1").arg(petText));
    }
    auto table = makeStartupTable();
    if (const Result<void> loaded = LoadCharaFile(path, *table); !loaded) {
        return failRead(path, loaded.error());
    }
    // PetImage is indexed with this number below, so the check has to come between the load and
    // the encoding.
    if (*pet > table->PetCount) {
        return usageError(QStringLiteral("ペット %1 はありません（%2 のペットは %3 匹です）。")
                              .arg(*pet)
                              .arg(path)
                              .arg(table->PetCount));
    }
    // The whole GIF is built in memory before OUT is written, so a failed encoding leaves an
    // earlier file as it was.
    const Result<QByteArray> bytes =
        encodeAnimationGif(table->PetImage[static_cast<std::size_t>(*pet)], *scale, cell);
    if (!bytes) {
        return fail(errorText(bytes.error()));
    }
    return saveOrFail(outPath, *bytes);
}

} // namespace mokorin::mkctool
