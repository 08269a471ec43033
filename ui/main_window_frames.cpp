// The nine frame cells: importing, the painter, the cell menu, the clipboard,
// drag and drop between cells, a pet's frames as one picture, and its
// animations as a GIF.
#include "ui/main_window.h"

#include "ui/main_window_parts.h"

#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "frames/anim_gif.h"
#include "frames/frame_drawing.h"
#include "frames/pet_row.h"
#include "frames/picture_loader.h"
#include "io/error_text.h"
#include "io/file_io.h"
#include "ui/clipboard_picture.h"
#include "ui/frame_cell.h"
#include "ui/frame_painter.h"
#include "ui/toolkit/clipboard_reader.h"
#include "ui/user_dialogs.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace mokorin::ui {

namespace {

// A whole pet's frames are saved with each dot 4 pixels square.
constexpr int SheetScale = 4;

} // namespace

// The selected path is emptied before the dialog opens and again when the picture cannot be read.
// On return it is therefore either empty or the path of a picture that was really loaded, and a
// cancelled dialog leaves it empty.
void Form1::onFrameCellClicked(int slot) {
    doc_.setSelPath({});
    const auto path = dialogs_.openFile(this, FilterPictures);
    if (!path) {
        return;
    }
    doc_.setSelPath(path->toStdString());
    if (!LoadPictureFile(*path, Picture1, FileKinds::RegularOnly)) {
        doc_.setSelPath({}); // unreadable pictures are ignored without a message
        return;
    }
    storePicture(slot);
}

// Expects Picture1 to hold the new picture already. StoreFrame writes it into a local copy of the
// current pet's block, and only the frame of this slot is then taken out and handed to
// importFrame, so the document itself changes in that one call.
void Form1::storePicture(int slot) {
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())];
    StoreFrame(Picture1, image, slot);
    // The cell shows the picture as read until the pet is shown again; the
    // document's notice redraws the cell through the work picture first.
    const QImage asRead = Picture1.image();
    importFrame(doc_, doc_.currentPet(), slot, frameOf(image, slot));
    Image_Pet[static_cast<std::size_t>(slot)]->setPicture(asRead);
}

// Unlike onFrameCellClicked, this leaves the document's selected path alone. A file that cannot be
// loaded ends here without a message and the slot keeps its frame.
void Form1::importPictureFile(int slot, const QString& path) {
    // Dropped pictures follow the rules of the import dialog's.
    if (LoadPictureFile(path, Picture1, FileKinds::RegularOnly)) {
        storePicture(slot);
    }
}

// Each call builds a new menu with the form as its parent, so it lives as long as the form unless
// the caller deletes it sooner. The slot is fixed when the menu is built, while the handlers ask
// for the current pet only when an entry is chosen.
QMenu* Form1::cellMenu(int slot) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CellMenu"));
    // The texts are Japanese and must be read as UTF-8; the object names are plain ASCII, so
    // Latin-1 is enough. The handler is copied into the connection, which ends with the form.
    const auto add = [&](const char* name, const char* text, auto&& run) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, run);
    };
    add("mnuPaint", "ドット編集...", [this, slot] { openPainter(slot); });
    add("mnuImport", "画像から取り込み...", [this, slot] { onFrameCellClicked(slot); });
    add("mnuExport", "画像として保存...", [this, slot] { exportFrame(slot); });
    add("mnuCopy", "コピー", [this, slot] { copyFrame(slot); });
    add("mnuPaste", "貼り付け", [this, slot] { pasteFrame(slot, false); });
    add("mnuPasteMirrored", "左右反転して貼り付け", [this, slot] { pasteFrame(slot, true); });
    add("mnuClear", "消去", [this, slot] { clearFrameAt(slot); });
    menu->addSeparator();
    // These three actions belong to the form and are only shown here. Adding an existing action
    // does not pass its ownership to the menu, so deleting the menu leaves them usable elsewhere.
    menu->addAction(mnuSaveFrameSheet);
    menu->addAction(mnuImportFrameSheet);
    menu->addAction(mnuSaveAnimGif);
    return menu;
}

// The form is disabled before the painter exists, and the callback given to the painter is the
// counterpart that enables it again. goToPlace relies on the disabled state to ignore jumps
// meanwhile.
void Form1::openPainter(int slot) {
    setEnabled(false);
    (new FramePainter(*this, doc_, dialogs_, slot, [this] { enableAndFocusPetNumber(); }))->load();
}

// Carries the frame twice: as its raw bytes, which pasteFrameFrom takes back unchanged, and as a
// picture for other programs. The raw form must be exactly FrameBytes long, or the paste falls
// back to the picture. The caller owns the result.
QMimeData* Form1::frameMime(int slot) const {
    const FrameData frame =
        frameOf(doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], slot);
    auto* mime = new QMimeData;
    mime->setData(FrameMime, QByteArray(reinterpret_cast<const char*>(frame.data()), FrameBytes));
    mime->setImageData(frameImage(frame));
    return mime;
}

void Form1::copyFrame(int slot) {
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(frameMime(slot));
}

// The answer may come later, so slot and mirrored are captured by value. The pet comes from the
// request, not from the document at that time: if another pet is shown in between, the frame still
// goes to the pet that was current when the paste began.
void Form1::pasteFrame(int slot, bool mirrored) {
    readClipboardForPet(
        {FrameMime, QStringLiteral("image/png"), QStringLiteral("image/*")},
        [this, slot, mirrored](const QMimeData* mime, const QString& whyNot, int pet) {
            pasteFrameFrom(mime, whyNot, pet, slot, mirrored);
        });
}

// A null mime means nothing could be read, and an empty whyNot then stands for an empty clipboard.
// Otherwise the raw frame is preferred, and a picture is tried when the raw bytes are absent or
// have the wrong length. Each failure returns before the document is changed.
void Form1::pasteFrameFrom(const QMimeData* mime, const QString& whyNot, int pet, int slot,
                           bool mirrored) {
    if (!mime) {
        dialogs_.showError(
            this,
            nothingPasted(whyNot.isEmpty() ? QStringLiteral("クリップボードが空です。") : whyNot));
        return;
    }
    FrameData frame;
    // Without the format the array is empty and fails the size test, so a missing and a damaged
    // frame both reach the picture branch. The exact size also keeps the copy below within both
    // buffers.
    if (const QByteArray own = mime->hasFormat(FrameMime) ? mime->data(FrameMime) : QByteArray();
        own.size() == FrameBytes) {
        std::copy_n(own.constData(), FrameBytes, reinterpret_cast<char*>(frame.data()));
    } else {
        // Any other picture: the rules of a picture file's import.
        const ClipboardPicture picture = clipboardPicture(*mime);
        if (picture.image.isNull()) {
            // When the raw format was offered but had the wrong length, and no picture could
            // replace it, the message names that damage and its byte count instead of the
            // picture's reason.
            const QString why =
                mime->hasFormat(FrameMime)
                    ? QStringLiteral("クリップボードのコマのデータが壊れています（%1 バイト）。")
                          .arg(own.size())
                    : picture.whyNot;
            dialogs_.showError(this, nothingPasted(why));
            return;
        }
        Picture1.setPicture(picture.image);
        // StoreFrame works on a whole block, so it gets a copy of the pet's block, from which the
        // one finished frame is read back.
        ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
        StoreFrame(Picture1, image, slot);
        frame = frameOf(image, slot);
    }
    // The namespace is needed: inside the class the plain name finds the member pasteFrame, which
    // hides the free function that changes the document.
    mokorin::pasteFrame(doc_, pet, slot, frame, mirrored);
}

// Only the formats the clipboard offers are asked for, all within about a
// second: another program that owns the clipboard may never answer. A read
// still running when another file's pets, or another count, replace these
// is dropped.
void Form1::readClipboardForPet(
    const QStringList& formats,
    std::function<void(const QMimeData*, const QString&, int pet)> paste) {
    // This object stands for one running read. It is the context of the change connection below
    // and is passed to readClipboard, so deleting it gives the read up. As a child of the form it
    // cannot outlive the form.
    auto* request = new QObject(this);
    connect(&doc_, &PetDocument::changed, request, [request](const DocumentChange& change) {
        // An ordinary edit leaves the read running; only a reshaping change ends it, because the
        // pet number kept below might then mean another pet.
        if (change.reshapes()) {
            request->deleteLater();
        }
    });
    readClipboard(request, formats,
                  [request, pet = doc_.currentPet(),
                   paste = std::move(paste)](const QMimeData* mime, const QString& whyNot) {
                      // Deletion is deferred because the callback of this very request is still
                      // running.
                      request->deleteLater();
                      paste(mime, whyNot, pet);
                  });
}

void Form1::clearFrameAt(int slot) {
    clearFrameOf(doc_, doc_.currentPet(), slot);
}

// The target comes first in this signature, but the source comes first in both calls below. Both
// slots belong to the current pet.
void Form1::dropCell(int toSlot, int fromSlot, bool swap) {
    if (swap) {
        swapFrames(doc_, doc_.currentPet(), fromSlot, toSlot);
    } else {
        copyFrameWithin(doc_, doc_.currentPet(), fromSlot, toSlot);
    }
}

void Form1::copyAllFrames() {
    const ImageBlock& image = doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())];
    auto* mime = new QMimeData;
    // The byte array makes its own copy, so later edits of the document do not alter what is on
    // the clipboard.
    mime->setData(PetFramesMime,
                  QByteArray(reinterpret_cast<const char*>(image.data()), ImageBytes));
    mime->setImageData(renderPetRow(image, 1));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void Form1::pasteAllFrames() {
    readClipboardForPet({PetFramesMime, QStringLiteral("image/png"), QStringLiteral("image/*")},
                        [this](const QMimeData* mime, const QString& whyNot, int pet) {
                            pasteAllFramesFrom(mime, whyNot, pet);
                        });
}

// A null mime without a reason ends silently here, whereas pasteFrameFrom reports an empty
// clipboard. As there, raw bytes count only at their exact size, and the document is changed by
// the last call alone.
void Form1::pasteAllFramesFrom(const QMimeData* mime, const QString& whyNot, int pet) {
    if (!mime) {
        if (!whyNot.isEmpty()) {
            dialogs_.showError(this, nothingPasted(whyNot));
        }
        return;
    }
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
    if (const QByteArray own =
            mime->hasFormat(PetFramesMime) ? mime->data(PetFramesMime) : QByteArray();
        own.size() == ImageBytes) {
        std::copy_n(own.constData(), ImageBytes, reinterpret_cast<char*>(image.data()));
    } else {
        const ClipboardPicture picture = clipboardPicture(*mime);
        // The null test comes first so that putPetRow is not given an empty picture, and the same
        // test then picks the message: unreadable, or not a row of nine frames.
        if (picture.image.isNull() || !putPetRow(image, picture.image)) {
            dialogs_.showError(
                this, nothingPasted(picture.image.isNull()
                                        ? picture.whyNot
                                        : QStringLiteral("クリップボードの画像は、コマ9つを横に"
                                                         "並べた画像ではありません。")));
            return;
        }
    }
    mokorin::pasteAllFrames(doc_, pet, image);
}

// The whole row is read before the first frame is put, so a false result leaves the block as it
// was. Shared by pasteAllFramesFrom and importFrameSheet.
bool Form1::putPetRow(ImageBlock& image, const QImage& row) const {
    const auto frames = readPetRow(row);
    if (!frames) {
        return false;
    }
    for (int s = 0; s < FrameCount; ++s) {
        putFrame(image, s, (*frames)[static_cast<std::size_t>(s)]);
    }
    return true;
}

// The ending of the chosen name decides the format, and an unknown one is refused before anything
// is encoded. Slot 3 of pet 12 is suggested as pet12-3.png.
void Form1::exportFrame(int slot) {
    const auto path =
        dialogs_.savePicture(this, QStringLiteral("pet%1-%2.png").arg(doc_.currentPet()).arg(slot));
    if (!path) {
        return;
    }
    const auto format = frameFileFormatFor(*path);
    if (!format) {
        dialogs_.showError(this, QStringLiteral("「%1」は保存できる画像の形式ではありません"
                                                "（.png、.bmp、.mmp のどれかにしてください）。")
                                     .arg(QFileInfo(*path).fileName()));
        return;
    }
    const auto bytes = encodeFrame(
        doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], slot, *format);
    // A failed encoding is carried over as the result of the save, so nothing is written and one
    // message below covers both failures.
    const Result<void> saved =
        bytes ? saveFileAtomically(*path, *bytes) : Result<void>(bytes.error());
    if (!saved) {
        dialogs_.showError(this, saveFailedText(*path, saved.error()));
    }
}

// The picture is encoded in memory first, so a failed encoding never touches the chosen file. At
// SheetScale 4 the 144×16 row becomes 576×64 pixels.
void Form1::saveFrameSheet() {
    const auto path =
        dialogs_.savePicture(this, QStringLiteral("pet%1.png").arg(doc_.currentPet()));
    if (!path) {
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage row =
        renderPetRow(doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], SheetScale);
    // Only .bmp, in upper or lower case, selects BMP; any other ending gets PNG data.
    const bool bmp = path->endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    if (!row.save(&buffer, bmp ? "BMP" : "PNG")) {
        return;
    }
    if (const Result<void> saved = saveFileAtomically(*path, bytes); !saved) {
        dialogs_.showError(this, saveFailedText(*path, saved.error()));
    }
}

void Form1::importFrameSheet() {
    const auto path = dialogs_.openFile(this, FilterPictures);
    if (!path) {
        return;
    }
    const int pet = doc_.currentPet();
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
    const Result<QImage> picture = loadPicture(*path, FileKinds::RegularOnly);
    // The failed load must be tested first, since there is no picture to read in that case. Both
    // failures share one message, and the frames were put only into the local copy, so the
    // document stays unchanged.
    if (!picture || !putPetRow(image, *picture)) {
        dialogs_.showError(this, QStringLiteral("「%1」はコマ一覧の画像として読めません"
                                                "（横に 9 コマ並んだ 144×16 の整数倍の画像です）。")
                                     .arg(QFileInfo(*path).fileName()));
        return;
    }
    importPetRow(doc_, pet, image);
}

void Form1::exportAnimationGif() {
    const int pet = doc_.currentPet();
    const auto choice = dialogs_.askGifExport(this, QStringLiteral("pet%1.gif").arg(pet));
    if (!choice) {
        return;
    }
    const Result<void> saved =
        saveAnimationGif(choice->path, doc_.pets().PetImage[static_cast<std::size_t>(pet)],
                         choice->scale, choice->cell);
    if (!saved) {
        dialogs_.showError(this, saveFailedText(choice->path, saved.error()));
    }
}

} // namespace mokorin::ui
