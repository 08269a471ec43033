// The sentences people read: every kind of error in the words the editor
// and mkctool show, the system's reason in brackets, in Japanese.

#include "io/error_text.h"

#include "io/file_io.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

using namespace mokorin;

// An Error holds only tags, numbers and short texts; errorText picks the sentence by kind, then by
// flaw where the kind has several, and fills in the numbers. Kind Damaged with flaw TooManyPets,
// value 501 and limit 500 gives a general opening followed by the count and the maximum.
TEST(ErrorText, EveryKindHasItsSentence) {
    // For failures reported by the system. Code 5 is EIO on Linux, and its Japanese reason must
    // appear in the brackets in place of the English detail, which shows that the code is
    // preferred to the text when both are there.
    const auto system = [](ErrorKind kind) {
        return Error{.kind = kind, .systemError = 5, .detail = "Input/output error"};
    };
    // Each flaw uses only some of these numbers, and callers pass 0 for the rest. ShortHeader gets
    // 2 and 5 but its sentence shows just the 5; ImageOverflow shows pet 9 and the limit of 324.
    const auto damaged = [](Flaw flaw, int pet, std::int64_t value, std::int64_t limit) {
        return Error{
            .kind = ErrorKind::Damaged, .flaw = flaw, .pet = pet, .value = value, .limit = limit};
    };
    // The detail is the path to the offending place in the JSON and opens the sentence, followed
    // by a colon. For NotArray a limit of 0 means no bound: 3 asks for an array of up to 3
    // elements, 0 simply for an array. The pet comes last with a default because just the repeated
    // pet needs it.
    const auto json = [](Flaw flaw, std::int64_t value, std::int64_t limit, int pet = 0) {
        return Error{.kind = ErrorKind::BadJson,
                     .flaw = flaw,
                     .pet = pet,
                     .value = value,
                     .limit = limit,
                     .detail = "pets[0].fields.Weight"};
    };
    // Width and height are the picture's real size, shown by the flaws that concern size. The
    // meaning of value and limit changes with the flaw: for SheetScaleDiffers they are the given
    // scale 3 and the recorded scale 2, for SheetSizeDiffers the expected width 635 and height
    // 6522. The detail is shown for BadSheetLayout, as the name of the bad entry.
    const auto unfit = [](Flaw flaw, std::int64_t value = 0, std::int64_t limit = 0) {
        return Error{.kind = ErrorKind::UnfitPicture,
                     .flaw = flaw,
                     .value = value,
                     .limit = limit,
                     .detail = "mkc-sheet-scale",
                     .width = 300,
                     .height = 40};
    };
    struct Case {
        const char* what;
        // Rows that set fields by name leave the others at their defaults, and the sentence
        // adapts. TooLarge with value 70000 states the size; without a value it leaves the size
        // out.
        Error error;
        const char* text;
    };
    // The same field can mean different things by kind. In BadTable the offset is the line at
    // fault and, for a repeated pet, value is the earlier line: 9 and 3. PictureTooLarge counts
    // pixels unless the flaw is TooManyMegabytes. Paste errors on a single value turn the detail
    // into the column's label, with any index moved to the end, so LSUse.3 ends in 3. They also
    // quote the cell as typed. Their lower bound depends on the flaw: OutOfRange starts at 0,
    // while PetOutsideCount starts at 1 because pets are numbered from 1.
    const Case cases[] = {
        {"not found", system(ErrorKind::NotFound),
         "ファイルを開けません（ディスクの読み書きに失敗しました）。"},
        {"unreadable", system(ErrorKind::Unreadable),
         "ファイルを開けません（ディスクの読み書きに失敗しました）。"},
        {"not regular", {.kind = ErrorKind::NotRegularFile}, "通常のファイルではありません。"},
        {"read failed", system(ErrorKind::ReadFailed),
         "ファイルを読み込めません（ディスクの読み書きに失敗しました）。"},
        {"too large, size known",
         {.kind = ErrorKind::TooLarge, .value = 70000, .limit = 100},
         "ファイルが大きすぎます（70000 バイト）。"},
        {"too large, grew while read",
         {.kind = ErrorKind::TooLarge, .limit = 100},
         "ファイルが大きすぎます。"},
        {"short header", damaged(Flaw::ShortHeader, 0, 2, 5),
         "キャラファイルではないか、壊れています。"
         "ファイルが短すぎます。キャラファイルの見出し（5 バイト）がありません。"},
        {"no pets", damaged(Flaw::NoPets, 0, 0, 0),
         "キャラファイルではないか、壊れています。"
         "ペットの数が 0 になっています。"},
        {"too many pets", damaged(Flaw::TooManyPets, 0, 501, 500),
         "キャラファイルではないか、壊れています。"
         "ペットの数が 501 になっています（最大 500）。"},
        {"short params", damaged(Flaw::ShortParams, 7, 0, 0),
         "キャラファイルではないか、壊れています。"
         "ペット 7 のパラメータの途中でファイルが終わっています。"},
        {"short image", damaged(Flaw::ShortImage, 8, 0, 0),
         "キャラファイルではないか、壊れています。"
         "ペット 8 の画像データの途中でファイルが終わっています。"},
        {"image overflow", damaged(Flaw::ImageOverflow, 9, 0, 324),
         "キャラファイルではないか、壊れています。"
         "ペット 9 の画像データが 324 バイトを超えています。"},
        {"unsupported picture",
         {.kind = ErrorKind::UnsupportedFormat},
         "対応していない画像の形式です（読めるのは BMP・PNG・GIF・ICO・JPEG と、"
         "名前が .mmp で終わる生の画像ファイルです）。"},
        {"damaged picture", {.kind = ErrorKind::DamagedPicture}, "画像が壊れています。"},
        {"picture too large",
         {.kind = ErrorKind::PictureTooLarge, .value = 5600, .limit = 4096},
         "画像が大きすぎます（幅か高さが 5600 ピクセルあります。4096 ピクセルまでです）。"},
        {"JSON integer", json(Flaw::NotInteger, 0, 255),
         "pets[0].fields.Weight: 0〜255 の整数でなければなりません。"},
        {"JSON hex", json(Flaw::NotHex, 0, 200),
         "pets[0].fields.Weight: 200 桁の16進の文字列でなければなりません。"},
        {"JSON bounded array", json(Flaw::NotArray, 0, 3),
         "pets[0].fields.Weight: 要素 3 個までの配列でなければなりません。"},
        {"JSON any array", json(Flaw::NotArray, 0, 0),
         "pets[0].fields.Weight: 配列でなければなりません。"},
        {"JSON object", json(Flaw::NotObject, 0, 0),
         "pets[0].fields.Weight: オブジェクトでなければなりません。"},
        {"JSON frame", json(Flaw::NotFrame, 0, 16),
         "pets[0].fields.Weight: 16 行の配列でなければなりません。"},
        {"JSON frame row", json(Flaw::NotFrameRow, 0, 16),
         "pets[0].fields.Weight: 「#」（黒）と「.」（白）だけの 16 文字でなければなりません。"},
        {"JSON repeated pet", json(Flaw::RepeatedPet, 0, 0, 2),
         "pets[0].fields.Weight: ペット 2 がすでに出てきています。"},
        {"table line",
         {.kind = ErrorKind::BadTable,
          .flaw = Flaw::RepeatedPet,
          .pet = 7,
          .offset = 9,
          .value = 3},
         "9 行目: ペット 7 は 3 行目にもあります。"},
        {"table cell",
         {.kind = ErrorKind::BadTable,
          .flaw = Flaw::OutOfRange,
          .offset = 12,
          .value = 24,
          .limit = 23,
          .detail = "GetupHour"},
         "12 行目、列「GetupHour」: 24 は範囲外です。0〜23 の整数か、今の値でなければなりません。"},
        {"paste: a line that cannot be read",
         {.kind = ErrorKind::BadPaste, .flaw = Flaw::MalformedLine, .offset = 1},
         "貼り付ける表の1行目が読めません。"},
        {"paste: no rows",
         {.kind = ErrorKind::BadPaste, .flaw = Flaw::NothingToPaste},
         "クリップボードに貼り付ける値がありません。"},
        {"paste: no place",
         {.kind = ErrorKind::BadPaste, .flaw = Flaw::NoPlace},
         "貼り付ける場所を選んでください。"},
        {"paste: past the last column",
         {.kind = ErrorKind::BadPaste, .flaw = Flaw::PastLastColumn, .offset = 2},
         "貼り付ける表の2行目: 表の右端を超えます。"},
        {"paste: no field",
         {.kind = ErrorKind::BadPaste, .flaw = Flaw::NotAField, .offset = 3},
         "貼り付ける表の3行目: 番号と正面の列には貼り付けられません。"},
        {"paste: a pet past the count",
         {.kind = ErrorKind::BadPaste,
          .flaw = Flaw::PetOutsideCount,
          .offset = 4,
          .value = 6,
          .limit = 5,
          .detail = "pet"},
         "貼り付ける表の4行目: ペットの数（5）を超える行です。"},
        {"catalogue: no pets",
         {.kind = ErrorKind::BadCatalogue, .flaw = Flaw::NoPets},
         "図鑑に載せるペットが選ばれていません。"},
        {"catalogue: a pet past the count",
         {.kind = ErrorKind::BadCatalogue, .flaw = Flaw::PetOutsideCount, .value = 9, .limit = 3},
         "ペット 9 はありません（ペットは 1〜3 です）。"},
        {"catalogue: a scale out of range",
         {.kind = ErrorKind::BadCatalogue, .flaw = Flaw::OutOfRange, .value = 17, .limit = 16},
         "絵の拡大率 17 は使えません（1〜16 です）。"},
        {"cancelled", {.kind = ErrorKind::Cancelled}, "中止しました。"},
        {"paste: a value out of range",
         {.kind = ErrorKind::BadPaste,
          .flaw = Flaw::OutOfRange,
          .pet = 2,
          .offset = 3,
          .value = 300,
          .limit = 255,
          .detail = "Weight",
          .cell = "300"},
         "ペット2の「体重」: 「300」は 0〜255 の値ではありません。"},
        {"paste: a word of no list, in a bit's column",
         {.kind = ErrorKind::BadPaste,
          .flaw = Flaw::NotWholeNumber,
          .pet = 1,
          .offset = 1,
          .value = 0,
          .limit = 1,
          .detail = "ShinkaCond.2.CondFlags.Weight",
          .cell = "中"},
         "ペット1の「体重（外/間） 2」: 「中」は 0〜1 の値ではありません。"},
        {"paste: a life stone past the count",
         {.kind = ErrorKind::BadPaste,
          .flaw = Flaw::PetOutsideCount,
          .pet = 1,
          .offset = 1,
          .value = 9,
          .limit = 5,
          .detail = "LSUse.3",
          .cell = "9"},
         "ペット1の「使用ライフストーン番号 3」: 「9」は 1〜5 の値ではありません。"},
        {"picture too large to decode",
         {.kind = ErrorKind::PictureTooLarge,
          .flaw = Flaw::TooManyMegabytes,
          .value = 1200,
          .limit = 256},
         "画像が大きすぎます（読み込むには 1200 MB 要ります。256 MB までです）。"},
        {"not a pet row", unfit(Flaw::NotPetRow, 0, 16),
         "画像の大きさが 300×40 ピクセルです。コマ 9 つを横に並べた 144×16 ピクセルか、"
         "その 2〜16 倍の大きさでなければなりません。"},
        {"no sheet layout", unfit(Flaw::NoSheetLayout),
         "一覧の配置が画像に記録されていません。拡大率を指定してください。"},
        {"bad sheet layout", unfit(Flaw::BadSheetLayout),
         "画像に記録された一覧の配置が正しくありません（mkc-sheet-scale）。"},
        {"scale differs", unfit(Flaw::SheetScaleDiffers, 3, 2),
         "拡大率 3 が、画像に記録された拡大率 2 と違います。"},
        {"first pet differs", unfit(Flaw::SheetFirstDiffers, 1, 101),
         "最初のペット 1 が、画像に記録された最初のペット 101 と違います。"},
        {"sheet size differs", unfit(Flaw::SheetSizeDiffers, 635, 6522),
         "画像の大きさが 300×40 ピクセルです。記録された配置の一覧は 635×6522 "
         "ピクセルのはずです。"},
        {"not a sheet at the scale", unfit(Flaw::NotSheetAtScale, 4),
         "画像の大きさ（300×40 ピクセル）が、拡大率 4 の一覧の大きさではありません。"},
        {"pets past the count", unfit(Flaw::PetPastCount, 100, 3),
         "一覧にはペット 100 までありますが、キャラファイルのペットは 3 匹です。"},
        {"encode", system(ErrorKind::EncodeFailed),
         "画像を作れません（ディスクの読み書きに失敗しました）。"},
        {"bad name", {.kind = ErrorKind::BadName}, "ファイル名に使えない文字が含まれています。"},
        {"bad target",
         {.kind = ErrorKind::BadTarget},
         "保存先が通常のファイルではありません（フォルダ、デバイス、FIFO など）。"},
        {"dangling link", system(ErrorKind::DanglingLink),
         "リンク先のファイルがありません（ディスクの読み書きに失敗しました）。"},
        {"target unknown", system(ErrorKind::TargetUnknown),
         "保存先を調べられません（ディスクの読み書きに失敗しました）。"},
        {"create", system(ErrorKind::CreateFailed),
         "保存先のファイルを作れません（ディスクの読み書きに失敗しました）。"},
        {"write", system(ErrorKind::WriteFailed),
         "書き込みに失敗しました（ディスクの読み書きに失敗しました）。"},
        {"sync", system(ErrorKind::SyncFailed),
         "ディスクに書き込めませんでした（ディスクの読み書きに失敗しました）。"},
        {"close", system(ErrorKind::CloseFailed),
         "書き込みを完了できません（ディスクの読み書きに失敗しました）。"},
        {"rename", system(ErrorKind::RenameFailed),
         "保存を完了できません（ディスクの読み書きに失敗しました）。"},
        {"not confirmed", system(ErrorKind::NotConfirmedOnDisk),
         "保存しましたが、ディスクに書き込まれたことを確認できません（ディスクの読み書きに失敗しま"
         "した）。"},
    };
    for (const Case& c : cases) {
        // The whole sentence is compared, punctuation included, so a change of wording in
        // errorText needs the same change in its row. A mismatch is reported with the row's name
        // and the loop goes on, so one run lists them all.
        EXPECT_EQ(errorText(c.error), QString::fromUtf8(c.text)) << c.what;
    }
}

namespace {

// Latin letters left once the file's name is taken out: English that slipped
// through.
bool hasLatinLetters(QString text, const QString& fileName = QString()) {
    if (!fileName.isEmpty()) {
        // The text is a copy, so the caller's string keeps its file name. Only the name itself is
        // taken out: if a sentence showed the folders of a path too, their letters would remain
        // and be found.
        text.remove(fileName);
    }
    // Only the 52 ASCII letters count. Digits, brackets and Japanese punctuation pass, so an error
    // number alone does not trip the check, but a unit such as MB would.
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

} // namespace

// Takes each error code through errorText twice, once with the code and once with only the
// system's text for it, and expects the same Japanese reason. The kind stays CreateFailed
// throughout, so the reason in the brackets is all that varies.
TEST(ErrorText, SystemReasonsInJapanese) {
    struct Case {
        int code;
        const char* reason;
    };
    // Codes are given by name because their numbers differ between systems. Some pairs share one
    // reason on purpose, as EFBIG and EOVERFLOW do, so a reason cannot be traced back to a single
    // code.
    const Case cases[] = {
        {ENOENT, "そのファイルまたはフォルダがありません"},
        {EACCES, "アクセスする権限がありません"},
        {EPERM, "この操作は許可されていません"},
        {EROFS, "書き込みのできないディスクです"},
        {ENOSPC, "ディスクの空きが足りません"},
        {EDQUOT, "ディスクの使用量の上限を超えています"},
        {EISDIR, "ファイルではなくフォルダです"},
        {ENOTDIR, "場所の途中にフォルダではないものがあります"},
        {ENAMETOOLONG, "ファイル名か場所が長すぎます"},
        {EIO, "ディスクの読み書きに失敗しました"},
        {EEXIST, "同じ名前のものがすでにあります"},
        {EXDEV, "別のディスクへは名前を変えて移せません"},
        {EMFILE, "このプログラムが開いているファイルが多すぎます"},
        {ENFILE, "システム全体で開いているファイルが多すぎます"},
        {ELOOP, "リンクが何重にもなっているか、輪になっています"},
        {ETXTBSY, "実行中のプログラムが使っているファイルです"},
        {EBUSY, "ファイルかデバイスが使用中です"},
        {EFBIG, "ファイルがシステムで扱える大きさを超えます"},
        {EOVERFLOW, "ファイルがシステムで扱える大きさを超えます"},
        {ENOMEM, "メモリが足りません"},
        {EINVAL, "このファイルやディスクではできない操作です"},
        {ENOTSUP, "このファイルやディスクではできない操作です"},
        {ENXIO, "デバイスがありません"},
        {ENODEV, "デバイスがありません"},
        {EAGAIN, "一時的に使えません"},
        {EINTR, "途中で中断されました"},
        {ENOTEMPTY, "フォルダが空ではありません"},
        {EMLINK, "リンクが多すぎます"},
        {ESTALE, "ネットワーク上のファイルが見つからなくなりました"},
        {ETIMEDOUT, "時間内に応答がありませんでした"},
        {ENOLCK, "ファイルをロックできません"},
    };
    const QString fileName = QStringLiteral("pets.MKC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString expected =
            QStringLiteral("保存先のファイルを作れません（%1）。").arg(QString::fromUtf8(c.reason));
        // The code as the system gave it, and Qt's text alone, which is all
        // Qt keeps: both name the same reason.
        const Error coded{.kind = ErrorKind::CreateFailed,
                          .systemError = c.code,
                          .detail = qt_error_string(c.code).toStdString()};
        // With systemError left at its default, errorText has to recognise the reason from the
        // text. That text is asked of the system at run time, not spelled out here, so the test
        // follows whatever wording the platform uses.
        const Error qtOnly{.kind = ErrorKind::CreateFailed,
                           .detail = qt_error_string(c.code).toStdString()};
        EXPECT_EQ(errorText(coded), expected);
        EXPECT_EQ(errorText(qtOnly), expected);
        // The full path goes in, but only the file name is excused below. If the sentence included
        // the folder part, the letters of tmp would be left over and the check would fail.
        const QString saved = saveFailedText(QStringLiteral("/tmp/a/") + fileName, coded, true);
        EXPECT_FALSE(hasLatinLetters(saved, fileName)) << saved.toStdString();
    }
}

// Covers reasons that do not come from a known error code: words of Qt and giflib, texts nobody
// has translated, and no reason at all. Here some English is expected to survive, so sentences are
// compared exactly, with no search for Latin letters.
TEST(ErrorText, LibraryWordsAndUnknownReasons) {
    struct Case {
        const char* what;
        Error error;
        // A QString, unlike the plain text in the first table, because one row builds its sentence
        // at run time from the system's words for code 4000.
        QString text;
    };
    // The rows trace the fallbacks. A library text that is recognised is translated, and "Unknown
    // error" becomes a statement that the cause is not known. An unrecognised text is kept as it
    // is, since an English reason still tells more than none. A code without a translation is
    // shown by number with its detail, or with the system's own text if the detail is empty. With
    // neither code nor detail the brackets disappear altogether.
    const Case cases[] = {
        {"Qt opening a folder",
         {.kind = ErrorKind::Unreadable, .detail = "file to open is a directory"},
         QStringLiteral("ファイルを開けません（ファイルではなくフォルダです）。")},
        {"a short read Qt has no reason for",
         {.kind = ErrorKind::ReadFailed, .detail = "Unknown error"},
         QStringLiteral("ファイルを読み込めません（原因はわかりません）。")},
        {"Qt's picture writer",
         {.kind = ErrorKind::EncodeFailed, .detail = "Unsupported image format"},
         QStringLiteral("画像を作れません（この形式では書き込めません）。")},
        {"giflib",
         {.kind = ErrorKind::EncodeFailed, .value = 8, .detail = "Write failed (disk full?)"},
         QStringLiteral("画像を作れません（書き込めません。ディスクがいっぱいかもしれません）。")},
        {"no reason at all",
         {.kind = ErrorKind::Unreadable},
         QStringLiteral("ファイルを開けません。")},
        {"a code without words of ours",
         {.kind = ErrorKind::WriteFailed, .systemError = 4000, .detail = "Frobnicated"},
         QStringLiteral("書き込みに失敗しました（システムのエラー 4000: Frobnicated）。")},
        {"a code without words or text",
         {.kind = ErrorKind::WriteFailed, .systemError = 4000},
         QStringLiteral("書き込みに失敗しました（システムのエラー 4000: %1）。")
             .arg(qt_error_string(4000))},
        {"a text nobody knows is kept",
         {.kind = ErrorKind::ReadFailed, .detail = "Something new"},
         QStringLiteral("ファイルを読み込めません（Something new）。")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorText(c.error), c.text) << c.what;
    }
}

// Here the errors come from readWholeFile and saveFileAtomically failing on a real disk, not from
// values filled in by hand. This checks that what those functions put into an Error is something
// errorText can translate. The exact reason may vary with the system, so the test asks only that
// no Latin letters remain.
TEST(ErrorText, RealFailuresReadInJapanese) {
    QTemporaryDir dir;
    // Has to succeed before going on: without the folder, the row that reads it would meet a
    // missing path instead, and a different failure would be tested under its name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString missing = dir.filePath(QStringLiteral("none.MKC"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    struct Case {
        const char* what;
        Error error;
    };
    // error() is asked for only when the read failed; a success gives a default Error. The kinds
    // are a parameter so that one missing path can be read under both settings.
    const auto readError = [](const QString& path, FileKinds kinds) {
        const Result<QByteArray> r = readWholeFile(path, 1000, kinds);
        return r ? Error{} : r.error();
    };
    const auto saveError = [](const QString& path) {
        const Result<void> r = saveFileAtomically(path, "x");
        return r ? Error{} : r.error();
    };
    // The reads and saves run here, while the table is being built, so the folder must already
    // exist and the missing file must not. By the time the loop starts only the finished errors
    // are left.
    const Case cases[] = {
        {"missing, regular files only", readError(missing, FileKinds::RegularOnly)},
        {"missing, any file", readError(missing, FileKinds::AnyReadable)},
        {"a folder, any file", readError(folder, FileKinds::AnyReadable)},
        {"a missing folder to save in", saveError(dir.filePath(QStringLiteral("gone/pets.MKC")))},
        {"a file where a folder should be", saveError(missing + QStringLiteral("/pets.MKC"))},
    };
    for (const Case& c : cases) {
        const QString text = errorText(c.error);
        // No file name is passed, so nothing is excused: a path or name inside the sentence would
        // count as a failure too. The sentence is printed with the row's name to show which words
        // were left in English.
        EXPECT_FALSE(hasLatinLetters(text)) << c.what << ": " << text.toStdString();
    }
}
