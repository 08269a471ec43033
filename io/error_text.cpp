/*
 * Turns an Error into Japanese sentences for the user. errorText chooses by kind; kinds with
 * several causes go on to a helper that chooses by flaw, and failed system or library calls get
 * their cause in brackets through withReason. The meaning of value and limit changes with the
 * flaw, so whoever fills in an Error must agree with the sentence that reads it. saveFailedText
 * puts the outcome for the saved file in front of that text.
 */
#include "io/error_text.h"

#include "io/field_captions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

namespace mokorin {

namespace {

// One errno value and its words in UTF-8. The words carry no full stop, since withReason sets them
// in brackets and ends the sentence itself.
struct Reason {
    int code;
    const char* words;
};

// Why the system refused, in our words: the system's own are English, or in
// whatever language its locale has. Codes that share a value (ENOTSUP and
// EOPNOTSUPP on Linux) are looked up in order, so a table, not a switch.
const Reason SystemReasons[] = {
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
    {EOPNOTSUPP, "このファイルやディスクではできない操作です"},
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

// What Qt and the libraries we write with say on their own, with the
// context Qt translates it in (none for giflib). Matched in English and as
// translated, so the editor and mkctool read the same.
struct LibraryReason {
    const char* context;
    const char* english;
    const char* words;
};

// Rows are compared as whole strings. The English test ignores the context: "Unknown error" from
// QImageWriter already matches the QIODevice row, so rows with the same English must carry the
// same words.
const LibraryReason LibraryReasons[] = {
    {"QIODevice", "file to open is a directory", "ファイルではなくフォルダです"},
    {"QIODevice", "Unknown error", "原因はわかりません"},
    {"QImageWriter", "Unknown error", "原因はわかりません"},
    {"QImageWriter", "Device is not set", "書き込み先がありません"},
    {"QImageWriter", "Device not writable", "書き込み先に書き込めません"},
    {"QImageWriter", "Unsupported image format", "この形式では書き込めません"},
    {"QImageWriter", "Image is empty", "画像が空です"},
    {nullptr, "Failed to open given file", "ファイルを開けません"},
    {nullptr, "Failed to write to given file", "ファイルに書き込めません"},
    {nullptr, "Write failed (disk full?)", "書き込めません。ディスクがいっぱいかもしれません"},
    {nullptr, "Failed to close given file", "ファイルを閉じられません"},
    {nullptr, "Failed to allocate required memory", "メモリが足りません"},
    {nullptr, "Number of pixels bigger than width * height", "画素の数が幅と高さに合いません"},
};

// The first row with the code wins. `detail` counts only for a code without a row; when it is
// empty too, qt_error_string supplies the text.
QString systemReason(int code, const std::string& detail) {
    for (const Reason& r : SystemReasons) {
        if (r.code == code) {
            return QString::fromUtf8(r.words);
        }
    }
    // A code we have no words for: its number, and the system's text for
    // whoever looks it up.
    const QString system = detail.empty() ? qt_error_string(code) : QString::fromStdString(detail);
    return QStringLiteral("システムのエラー %1: %2").arg(code).arg(system);
}

// Qt keeps only its text, not the code: the text tells which it was.
QString libraryReason(const QString& text) {
    // Each known code is turned into its text and compared: a text equal to
    // qt_error_string(ENOSPC) gets the words of the ENOSPC row. Where codes share a text, the
    // first row wins.
    for (const Reason& r : SystemReasons) {
        if (text == qt_error_string(r.code)) {
            return QString::fromUtf8(r.words);
        }
    }
    for (const LibraryReason& r : LibraryReasons) {
        // The translation is looked up on each call, so it follows the translators installed at
        // that moment. The null context of the giflib rows is tested first and never reaches
        // translate().
        if (text == QLatin1String(r.english) ||
            (r.context && text == QCoreApplication::translate(r.context, r.english))) {
            return QString::fromUtf8(r.words);
        }
    }
    return text;
}

// The reason in brackets after what failed, when there is one.
QString withReason(const QString& failed, const Error& e) {
    // A nonzero systemError decides, and detail is then only a fallback text. With zero, detail is
    // read as a library's message. ENOSPC after 書き込みに失敗しました gives 書き込みに失敗しました（ディスクの空きが足りません）。
    const QString why = e.systemError != 0 ? systemReason(e.systemError, e.detail)
                        : e.detail.empty() ? QString()
                                           : libraryReason(QString::fromStdString(e.detail));
    if (why.isEmpty()) {
        return failed + QStringLiteral("。");
    }
    // Both texts go in with one arg() call, so a place marker inside either is not filled in
    // again.
    return QStringLiteral("%1（%2）。").arg(failed, why);
}

// The second sentence for a damaged character or recovery file; the caller has already said that
// it is damaged. A flaw not listed gives an empty string, which leaves the caller's sentence
// standing alone.
QString damageText(const Error& e) {
    switch (e.flaw) {
    case Flaw::ShortHeader:
        return QStringLiteral(
                   "ファイルが短すぎます。キャラファイルの見出し（%1 バイト）がありません。")
            .arg(e.limit);
    case Flaw::NoPets: return QStringLiteral("ペットの数が 0 になっています。");
    case Flaw::TooManyPets:
        return QStringLiteral("ペットの数が %1 になっています（最大 %2）。")
            .arg(e.value)
            .arg(e.limit);
    case Flaw::ShortParams:
        return QStringLiteral("ペット %1 のパラメータの途中でファイルが終わっています。")
            .arg(e.pet);
    case Flaw::ShortImage:
        return QStringLiteral("ペット %1 の画像データの途中でファイルが終わっています。")
            .arg(e.pet);
    case Flaw::ImageOverflow:
        return QStringLiteral("ペット %1 の画像データが %2 バイトを超えています。")
            .arg(e.pet)
            .arg(e.limit);
    case Flaw::NotRecovery: return QStringLiteral("復元用のファイルではありません。");
    case Flaw::BadChecksum:
        return QStringLiteral("中身がチェックサムと合いません（書き込みの途中で壊れています）。");
    default: return {};
    }
}

// "path: what the value should be."
QString jsonText(const Error& e) {
    const QString where = QString::fromStdString(e.detail);
    switch (e.flaw) {
    // value and limit are the two ends of the allowed range, not the number found: 0 and 255 read
    // 0〜255 の整数.
    case Flaw::NotInteger:
        return QStringLiteral("%1: %2〜%3 の整数でなければなりません。")
            .arg(where)
            .arg(e.value)
            .arg(e.limit);
    case Flaw::NotHex:
        return QStringLiteral("%1: %2 桁の16進の文字列でなければなりません。")
            .arg(where)
            .arg(e.limit);
    case Flaw::NotArray:
        // With a limit of 0 the length is left out, as the sentence below would ask for an array
        // of up to 0 elements.
        if (e.limit == 0) {
            return QStringLiteral("%1: 配列でなければなりません。").arg(where);
        }
        return QStringLiteral("%1: 要素 %2 個までの配列でなければなりません。")
            .arg(where)
            .arg(e.limit);
    case Flaw::NotObject:
        return QStringLiteral("%1: オブジェクトでなければなりません。").arg(where);
    case Flaw::NotFrame:
        return QStringLiteral("%1: %2 行の配列でなければなりません。").arg(where).arg(e.limit);
    case Flaw::NotFrameRow:
        return QStringLiteral("%1: 「#」（黒）と「.」（白）だけの %2 文字でなければなりません。")
            .arg(where)
            .arg(e.limit);
    case Flaw::RepeatedPet:
        return QStringLiteral("%1: ペット %2 がすでに出てきています。").arg(where).arg(e.pet);
    default: return QStringLiteral("%1: 値が正しくありません。").arg(where);
    }
}

// "line N, column C: what is wrong."
// The parameter table's paste: by the pet and the field's caption.
QString pasteText(const Error& e) {
    const QString line = QStringLiteral("貼り付ける表の%1行目").arg(e.offset);
    // Flaws of the line or the place are answered first, since they need no field. The rest leave
    // the switch and are told apart by whether detail names a field.
    switch (e.flaw) {
    case Flaw::MalformedLine: return QStringLiteral("%1が読めません。").arg(line);
    case Flaw::NothingToPaste: return QStringLiteral("クリップボードに貼り付ける値がありません。");
    case Flaw::NoPlace: return QStringLiteral("貼り付ける場所を選んでください。");
    case Flaw::PastLastColumn: return QStringLiteral("%1: 表の右端を超えます。").arg(line);
    case Flaw::NotAField:
        return QStringLiteral("%1: 番号と正面の列には貼り付けられません。").arg(line);
    default: break;
    }
    // No such field is read as a row past the last pet, with limit holding the number of pets.
    // Otherwise limit is the upper end of the field's range, and fieldRange supplies the lower
    // end, which the Error does not carry. The null test must stay ahead of the dereferences.
    const PetField* field = petFieldNamed(e.detail);
    if (!field) {
        return QStringLiteral("%1: ペットの数（%2）を超える行です。").arg(line).arg(e.limit);
    }
    // Whatever is wrong with a value, the cell is named with the range it must be in.
    return QStringLiteral("ペット%1の「%2」: 「%3」は %4〜%5 の値ではありません。")
        .arg(e.pet)
        .arg(fieldCaption(*field), QString::fromStdString(e.cell))
        .arg(fieldRange(*field, static_cast<int>(e.limit)).low)
        .arg(e.limit);
}

// What value means depends on the flaw: the number of cells found, the lower bound for an empty or
// non-integer cell, the rejected number for one out of range, or the other line of a repeated pet.
QString tableText(const Error& e) {
    const QString line = QStringLiteral("%1 行目").arg(e.offset);
    const QString cell = QStringLiteral("%1、列「%2」").arg(line, QString::fromStdString(e.detail));
    switch (e.flaw) {
    case Flaw::MalformedLine:
        return QStringLiteral("%1: 「\"」の置き方が正しくありません（閉じていないか、欄の途中に"
                              "あります）。")
            .arg(line);
    case Flaw::CellCountDiffers:
        return QStringLiteral(
                   "%1: 欄が %2 個あります。見出しの行と同じ %3 個でなければなりません。")
            .arg(line)
            .arg(e.value)
            .arg(e.limit);
    case Flaw::UnknownColumn: return QStringLiteral("%1: この名前の項目はありません。").arg(cell);
    case Flaw::RepeatedColumn:
        return QStringLiteral("%1: 同じ名前の列がすでにあります。").arg(cell);
    case Flaw::NoPetColumn:
        return QStringLiteral("%1: 見出しの行に列「pet」（ペットの番号）がありません。").arg(line);
    case Flaw::EmptyCell:
        return QStringLiteral("%1: 空欄です。%2〜%3 の整数でなければなりません。")
            .arg(cell)
            .arg(e.value)
            .arg(e.limit);
    case Flaw::NotWholeNumber:
        return QStringLiteral("%1: 整数ではありません。%2〜%3 の整数でなければなりません。")
            .arg(cell)
            .arg(e.value)
            .arg(e.limit);
    case Flaw::OutOfRange:
        return QStringLiteral("%1: %2 は範囲外です。0〜%3 の整数か、今の値でなければなりません。")
            .arg(cell)
            .arg(e.value)
            .arg(e.limit);
    case Flaw::PetOutsideCount:
        return QStringLiteral("%1: ペット %2 はいません（ペットは %3 匹です）。")
            .arg(cell)
            .arg(e.value)
            .arg(e.limit);
    // With pet 2, offset 5 and value 3 this reads 5 行目: ペット 2 は 3 行目にもあります。
    case Flaw::RepeatedPet:
        return QStringLiteral("%1: ペット %2 は %3 行目にもあります。")
            .arg(line)
            .arg(e.pet)
            .arg(e.value);
    default: return QStringLiteral("%1: 表として読めません。").arg(line);
    }
}

// "W×H" pictures that are not the frames they were taken for.
QString unfitText(const Error& e) {
    const QString size = QStringLiteral("%1×%2").arg(e.width).arg(e.height);
    switch (e.flaw) {
    // Nine frames of 16 pixels side by side make 144×16, and at twice the size 288×32. limit is
    // the largest multiple named.
    case Flaw::NotPetRow:
        return QStringLiteral("画像の大きさが %1 ピクセルです。コマ 9 つを横に並べた 144×16 "
                              "ピクセルか、その 2〜%2 倍の大きさでなければなりません。")
            .arg(size)
            .arg(e.limit);
    case Flaw::NoSheetLayout:
        return QStringLiteral("一覧の配置が画像に記録されていません。拡大率を指定してください。");
    case Flaw::BadSheetLayout:
        return QStringLiteral("画像に記録された一覧の配置が正しくありません（%1）。")
            .arg(QString::fromStdString(e.detail));
    // In this case and the next, value is what was asked for and limit what the picture records,
    // so limit is no maximum here.
    case Flaw::SheetScaleDiffers:
        return QStringLiteral("拡大率 %1 が、画像に記録された拡大率 %2 と違います。")
            .arg(e.value)
            .arg(e.limit);
    case Flaw::SheetFirstDiffers:
        return QStringLiteral("最初のペット %1 が、画像に記録された最初のペット %2 と違います。")
            .arg(e.value)
            .arg(e.limit);
    // width and height already hold the picture's real size, so the expected width and height
    // travel in value and limit.
    case Flaw::SheetSizeDiffers:
        return QStringLiteral("画像の大きさが %1 ピクセルです。記録された配置の一覧は "
                              "%2×%3 ピクセルのはずです。")
            .arg(size)
            .arg(e.value)
            .arg(e.limit);
    case Flaw::NotSheetAtScale:
        return QStringLiteral(
                   "画像の大きさ（%1 ピクセル）が、拡大率 %2 の一覧の大きさではありません。")
            .arg(size)
            .arg(e.value);
    case Flaw::PetPastCount:
        return QStringLiteral(
                   "一覧にはペット %1 までありますが、キャラファイルのペットは %2 匹です。")
            .arg(e.value)
            .arg(e.limit);
    default: return QStringLiteral("画像がコマの形になっていません。");
    }
}

// cell is read only for a piece that is neither a number nor a range; the other two cases take the
// pet from value. Flaws not listed end in the sentence for a list that names no pet.
QString petListText(const Error& e) {
    switch (e.flaw) {
    case Flaw::NotWholeNumber:
        return QStringLiteral("「%1」はペットの番号でも範囲（例: 5-9）でもありません。")
            .arg(QString::fromStdString(e.cell));
    case Flaw::PetOutsideCount:
        return QStringLiteral("ペット %1 はありません（ペットは 1〜%2 です）。")
            .arg(e.value)
            .arg(e.limit);
    case Flaw::RepeatedPet:
        return QStringLiteral("ペット %1 が二度指定されています（範囲が重なっています）。")
            .arg(e.value);
    default: break;
    }
    return QStringLiteral("ペットが指定されていません。");
}

QString catalogueText(const Error& e) {
    switch (e.flaw) {
    case Flaw::PetOutsideCount:
        return QStringLiteral("ペット %1 はありません（ペットは 1〜%2 です）。")
            .arg(e.value)
            .arg(e.limit);
    case Flaw::RepeatedPet: return QStringLiteral("ペット %1 が二度選ばれています。").arg(e.value);
    // OutOfRange concerns the scale of the pictures here, while the cases above put a pet number
    // in value.
    case Flaw::OutOfRange:
        return QStringLiteral("絵の拡大率 %1 は使えません（1〜%2 です）。")
            .arg(e.value)
            .arg(e.limit);
    default: break;
    }
    return QStringLiteral("図鑑に載せるペットが選ばれていません。");
}

// For NoPlace value is the position asked for; for TooManyPets it is the total that would result,
// so 503 with limit 500 reads ペットが 503 匹になります。
QString mergeText(const Error& e) {
    switch (e.flaw) {
    case Flaw::NothingToPaste: return QStringLiteral("貼り付けるペットがありません。");
    case Flaw::NoPlace:
        return QStringLiteral("ペット %1 の位置には置けません（1〜%2 のどれかです）。")
            .arg(e.value)
            .arg(e.limit);
    case Flaw::TooManyPets:
        return QStringLiteral("ペットが %1 匹になります。ペットは %2 匹までです。")
            .arg(e.value)
            .arg(e.limit);
    default: break;
    }
    return QStringLiteral("ペットを貼り付けられません。");
}

// Another editor's pets on the clipboard: the reason after the whole refusal.
QString petClipText(const Error& e) {
    const QString refused = QStringLiteral("クリップボードのペットのデータが壊れています。");
    switch (e.flaw) {
    case Flaw::NotPetClip:
        // A nonzero value is the version of a format this editor does not read, and is named. Zero
        // leaves only the general refusal.
        if (e.value != 0) {
            return refused +
                   QStringLiteral("このエディタでは読めない版の形式です（版 %1）。").arg(e.value);
        }
        return refused;
    case Flaw::NoPets: return refused + QStringLiteral("ペットが 1 匹もありません。");
    case Flaw::TooManyPets:
        return refused +
               QStringLiteral("ペットが %1 匹あります（最大 %2）。").arg(e.value).arg(e.limit);
    case Flaw::PetOutsideCount:
        return refused + QStringLiteral("ペットの番号が %1 になっています（1〜%2 のどれかです）。")
                             .arg(e.value)
                             .arg(e.limit);
    // value is the size found and limit the exact size that the number of pets calls for, not a
    // maximum.
    case Flaw::SizeDiffers:
        return refused +
               QStringLiteral("%1 バイトありますが、ペットの数からは %2 バイトのはずです。")
                   .arg(e.value)
                   .arg(e.limit);
    default: break;
    }
    return refused;
}

} // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// kind without text. The sentence after it catches whatever matches no case.
QString errorText(const Error& e) {
    switch (e.kind) {
    case ErrorKind::NotFound:
    case ErrorKind::Unreadable: return withReason(QStringLiteral("ファイルを開けません"), e);
    case ErrorKind::NotRegularFile: return QStringLiteral("通常のファイルではありません。");
    case ErrorKind::ReadFailed: return withReason(QStringLiteral("ファイルを読み込めません"), e);
    case ErrorKind::TooLarge:
        // The size is shown only when value holds one; otherwise the text would call a file of 0
        // bytes too large.
        if (e.value > 0) {
            return QStringLiteral("ファイルが大きすぎます（%1 バイト）。").arg(e.value);
        }
        return QStringLiteral("ファイルが大きすぎます。");
    case ErrorKind::Damaged:
        // The detail alone ("3399 pets") would hide that the file may not be
        // a character file at all, such as a picture chosen by mistake.
        return QStringLiteral("キャラファイルではないか、壊れています。") + damageText(e);
    case ErrorKind::DamagedRecovery:
        return QStringLiteral("復元用のファイルが壊れています。") + damageText(e);
    case ErrorKind::UnsupportedFormat:
        return QStringLiteral(
            "対応していない画像の形式です（読めるのは BMP・PNG・GIF・ICO・JPEG と、"
            "名前が .mmp で終わる生の画像ファイルです）。");
    case ErrorKind::DamagedPicture: return QStringLiteral("画像が壊れています。");
    case ErrorKind::PictureTooLarge:
        // The two sentences differ in unit, so flaw has to choose: megabytes needed for
        // TooManyMegabytes, otherwise the pixels of one side.
        if (e.flaw == Flaw::TooManyMegabytes) {
            return QStringLiteral(
                       "画像が大きすぎます（読み込むには %1 MB 要ります。%2 MB までです）。")
                .arg(e.value)
                .arg(e.limit);
        }
        return QStringLiteral(
                   "画像が大きすぎます（幅か高さが %1 ピクセルあります。%2 ピクセルまでです）。")
            .arg(e.value)
            .arg(e.limit);
    case ErrorKind::BadJson: return jsonText(e);
    case ErrorKind::BadTable: return tableText(e);
    case ErrorKind::BadPaste: return pasteText(e);
    case ErrorKind::BadMerge: return mergeText(e);
    case ErrorKind::BadPetList: return petListText(e);
    case ErrorKind::BadPetClip: return petClipText(e);
    case ErrorKind::BadCatalogue: return catalogueText(e);
    case ErrorKind::Cancelled: return QStringLiteral("中止しました。");
    case ErrorKind::UnfitPicture: return unfitText(e);
    case ErrorKind::EncodeFailed: return withReason(QStringLiteral("画像を作れません"), e);
    case ErrorKind::BadName: return QStringLiteral("ファイル名に使えない文字が含まれています。");
    case ErrorKind::BadTarget:
        return QStringLiteral(
            "保存先が通常のファイルではありません（フォルダ、デバイス、FIFO など）。");
    case ErrorKind::DanglingLink:
        return withReason(QStringLiteral("リンク先のファイルがありません"), e);
    case ErrorKind::TargetUnknown: return withReason(QStringLiteral("保存先を調べられません"), e);
    case ErrorKind::CreateFailed:
        return withReason(QStringLiteral("保存先のファイルを作れません"), e);
    case ErrorKind::WriteFailed: return withReason(QStringLiteral("書き込みに失敗しました"), e);
    case ErrorKind::SyncFailed:
        return withReason(QStringLiteral("ディスクに書き込めませんでした"), e);
    case ErrorKind::CloseFailed: return withReason(QStringLiteral("書き込みを完了できません"), e);
    case ErrorKind::RenameFailed: return withReason(QStringLiteral("保存を完了できません"), e);
    case ErrorKind::NotConfirmedOnDisk:
        return withReason(
            QStringLiteral("保存しましたが、ディスクに書き込まれたことを確認できません"), e);
    }
    return QStringLiteral("不明な誤りです。");
}

QString saveFailedText(const QString& path, const Error& error, bool originalKept) {
    QString text;
    // Tested before originalKept because the new contents are already in place: neither a failed
    // save nor an unchanged original would be true, whatever the caller passes.
    if (error.kind == ErrorKind::NotConfirmedOnDisk) {
        text = QStringLiteral("ファイル「%1」を保存しました。\n%2");
    } else if (originalKept) {
        text = QStringLiteral(
            "ファイル「%1」に保存できませんでした。元のファイルは変更されていません。\n%2");
    } else {
        text = QStringLiteral("ファイル「%1」に保存できませんでした。\n%2");
    }
    // Name and reason go in with one arg() call, so a file name that contains %2 is shown as it
    // is. Of the path, only the last part appears.
    return text.arg(QFileInfo(path).fileName(), errorText(error));
}

} // namespace mokorin
