// The frame cells beyond a click: their menu, the keyboard, the clipboard,
// dropping picture files, cells and character files, and the animations
// saved as a GIF.

#include "ui/frame_cell.h"

#include "main_window_fixture.h"

#include "document/pet_document.h"
#include "frames/anim_gif.h"
#include "frames/frame_layout.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>

#include <functional>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Opens a small character file and reaches the frame cells by slot, through their menus, and by
// drag events built by hand. Pet numbers count from 1 but rows of the pet list from 0, so
// select(1) goes with frame(2, slot).
class FrameCellTest : public MainWindowTest {
  protected:
    // The cells are named like a control array: slot 3 is "Image_Pet(3)".
    ui::FrameCell* cell(int slot) {
        return find<ui::FrameCell>(QStringLiteral("Image_Pet(%1)").arg(slot));
    }
    // Builds the cell's menu afresh for each call and deletes it afterwards. Items are looked up
    // by object name, not by their text. A missing item ends this helper alone; the test goes on.
    void menuItem(int slot, const char* name) {
        std::unique_ptr<QMenu> menu(window->cellMenu(slot));
        QAction* a = menu->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    // Returns a copy, so a frame taken before an action can be compared with the one after it.
    FrameData frame(int pet, int slot) { return frameOf(pets().PetImage[std::size_t(pet)], slot); }
    // A drag entering `target` and dropped there, as the system delivers
    // them; `mime` owned by the caller.
    static void drop(QWidget* target, QMimeData* mime, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at = target->rect().center();
        // Offers both copy and move, leaving the choice to the target and the modifier keys.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                         modifiers);
        QCoreApplication::sendEvent(target, &event);
    }
    // The caller owns the result, as with cellMime.
    static QMimeData* fileMime(const QString& path) {
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        return mime;
    }
    static QMimeData* cellMime(int slot) {
        auto* mime = new QMimeData;
        // The payload is this process's id, a colon and the slot, for example "4711:1" for slot 1.
        mime->setData(ui::CellMime, QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                                        QByteArray::number(slot));
        return mime;
    }
    // Gives pet 2 a different line in each slot, so a frame that lands in the wrong place cannot
    // go unnoticed: slot 2 runs from (0,2) to (15,13), slot 8 from (0,8) to (15,7). The file is
    // opened with these frames in it, so the undo history starts empty, and pet 2 is left
    // selected.
    void arrange() {
        open(makeFile(QStringLiteral("pets.MKC"), 3, [](PetTable& t) {
            for (int s = 0; s < FrameCount; ++s) {
                FrameData f{};
                stampHeader(f);
                drawLine(f, 0, s, 15, 15 - s, true);
                putFrame(t.PetImage[2], s, f);
            }
        }));
        find("Combo_Petnum")->select(1);
    }
};

} // namespace

TEST_F(FrameCellTest, TheMenuAndTheKeyboard) {
    std::unique_ptr<QMenu> menu(window->cellMenu(0));
    QStringList texts;
    for (QAction* a : menu->actions()) {
        texts << a->text();
    }
    // Compares the first seven entries alone; the GIF item further down has its own test.
    EXPECT_EQ(texts.mid(0, 7),
              (QStringList{"ドット編集...", "画像から取り込み...", "画像として保存...", "コピー",
                           "貼り付け", "左右反転して貼り付け", "消去"}));

    // Tab reaches the cells after the pet's other controls; Enter imports.
    EXPECT_EQ(find("Combo_Nouryoku")->nextInFocusChain(), cell(0));
    cell(3)->setFocus();
    dialogs.openAnswers.push_back(QString());
    QTest::keyClick(cell(3), Qt::Key_Return);
    QTest::keyClick(cell(3), Qt::Key_Space);
    // One request for each key, both with the picture filter.
    EXPECT_EQ(dialogs.openFilters, (std::vector<int>{2, 2}));
}

TEST_F(FrameCellTest, CopyThenPasteGivesTheSameBytes) {
    arrange();
    menuItem(2, "mnuCopy");
    menuItem(6, "mnuPaste");
    EXPECT_EQ(frame(2, 6), frame(2, 2));
    // Copying adds no undo step; the one step is the paste.
    EXPECT_EQ(doc->history().count(), 1);

    menuItem(7, "mnuPasteMirrored");
    // The expected frame is worked out from the source, which the paste must have left as it was.
    FrameData mirrored = frame(2, 2);
    mirrorLeftRight(mirrored);
    EXPECT_EQ(frame(2, 7), mirrored);

    // Into another pet, and the whole pet at once.
    find("Combo_Petnum")->select(0);
    // The clipboard outlives the change of pet: the frame copied from pet 2 goes into pet 1.
    menuItem(4, "mnuPaste");
    EXPECT_EQ(frame(1, 4), frame(2, 2));
    find("Combo_Petnum")->select(1);
    window->mnuCopyAllFrames->trigger();
    find("Combo_Petnum")->select(2);
    window->mnuPasteAllFrames->trigger();
    EXPECT_TRUE(pets().PetImage[3] == pets().PetImage[2]);
    const int steps = doc->history().count();
    window->mnuUndo->trigger();
    // Looks at the index, not the count, because an undone step stays on the stack for redo.
    EXPECT_EQ(doc->history().index(), steps - 1) << "all nine frames are one step";

    menuItem(0, "mnuClear");
    FrameData cleared = frame(2, 0);
    EXPECT_EQ(cleared[0], 16);
}

TEST_F(FrameCellTest, APastedPictureFollowsTheImportRules) {
    arrange();
    // 32 x 32 in colour: only exact black in the top-left 16 x 16 counts.
    QImage picture(32, 32, QImage::Format_RGB32);
    // The red ground must come out clear, although it fills the whole picture.
    picture.fill(qRgb(200, 30, 30));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(5, 9, qRgb(0, 0, 0));
    picture.setPixel(6, 9, qRgb(1, 1, 1));   // nearly black: clear
    picture.setPixel(20, 20, qRgb(0, 0, 0)); // outside the frame
    QGuiApplication::clipboard()->setImage(picture);
    menuItem(3, "mnuPaste");
    const FrameData f = frame(2, 3);
    EXPECT_EQ(f[0], 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Checks all 256 dots, so a stray one fails as well. The black pixel at (20,20) must
            // not wrap round to (4,4).
            EXPECT_EQ(frameDot(f, x, y), (x == 0 && y == 0) || (x == 5 && y == 9)) << x << "," << y;
        }
    }
}

TEST_F(FrameCellTest, APasteWithNothingUsableChangesNothingAndSaysWhy) {
    arrange();
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "PNG"));
    // A PNG starts with 8 bytes of signature, 4 of chunk length and 4 of chunk type, so width and
    // height stand at offset 16 as two big-endian 32-bit numbers. 0x4e20 is 20,000.
    QByteArray huge = png; // the header announces 20,000 x 20,000
    huge.replace(16, 8, QByteArray::fromHex("00004e2000004e20"));
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        const char* says;
    };
    // The 35 bytes in the last case are one short of a frame, which has 4 of header and 32 of
    // dots.
    const Case cases[] = {
        {"half a PNG",
         [&](QMimeData& m) { m.setData(QStringLiteral("image/png"), png.left(png.size() / 2)); },
         "画像が読めません"},
        {"a PNG announcing 20,000 x 20,000",
         [&](QMimeData& m) { m.setData(QStringLiteral("image/png"), huge); }, "画像が読めません"},
        {"text only", [](QMimeData& m) { m.setText(QStringLiteral("hello")); }, "画像がありません"},
        {"our frame type, 35 bytes",
         [](QMimeData& m) { m.setData(ui::FrameMime, QByteArray(35, 'x')); }, "35 バイト"},
    };
    const FrameData before = frame(2, 3);
    for (const Case& c : cases) {
        for (const char* item : {"mnuPaste", "mnuPasteMirrored"}) {
            // A new object each time, because the clipboard takes ownership of what it is given.
            auto* mime = new QMimeData;
            c.fill(*mime);
            QGuiApplication::clipboard()->setMimeData(mime);
            // Emptied before each paste, so that exactly one message is expected from it.
            dialogs.errors.clear();
            menuItem(3, item);
            EXPECT_EQ(frame(2, 3), before) << c.name << " " << item;
            ASSERT_EQ(dialogs.errors.size(), 1) << c.name << " " << item;
            EXPECT_TRUE(dialogs.errors.front().contains(QString::fromUtf8(c.says)))
                << dialogs.errors.front().toStdString();
            EXPECT_TRUE(
                dialogs.errors.front().contains(QStringLiteral("何も貼り付けませんでした")));
        }
    }
    // A refused paste must not leave an empty undo step either.
    EXPECT_EQ(doc->history().count(), 0);
}

TEST_F(FrameCellTest, DropsOnCellsAndOnTheWindow) {
    arrange();
    // A picture file onto a cell: that slot, as the import dialog would.
    QByteArray raw("\x10\x00\x10\x00", 4);
    // 16 x 16 dots at one bit each take 32 bytes; with the 4 of header the file is as long as a
    // frame.
    for (int i = 0; i < 32; ++i)
        raw.append(char(0x0F));
    const QString pic = dir.filePath(QStringLiteral("f.mmp"));
    writeFile(pic, raw);
    // A copy of the whole table, to hold against the live one after the drop.
    const auto before = std::make_unique<PetTable>(pets());
    std::unique_ptr<QMimeData> mime(fileMime(pic));
    drop(cell(4), mime.get());
    // The file's bytes arrive unchanged, header included.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frame(2, 4).data()), FrameBytes), raw);
    EXPECT_TRUE(pets().PetImage[1] == before->PetImage[1]);

    // A cell onto a cell copies; with Ctrl the two swap, as one step.
    mime.reset(cellMime(1));
    drop(cell(8), mime.get());
    EXPECT_EQ(frame(2, 8), frame(2, 1));
    // Both frames are copied before the swap, since afterwards each slot holds the other's.
    const FrameData one = frame(2, 1);
    const FrameData two = frame(2, 2);
    mime.reset(cellMime(1));
    const int steps = doc->history().count();
    drop(cell(2), mime.get(), Qt::ControlModifier);
    EXPECT_EQ(frame(2, 1), two);
    EXPECT_EQ(frame(2, 2), one);
    EXPECT_EQ(doc->history().count(), steps + 1);

    // A damaged character file onto the window: the usual message, no change.
    const QString bad = dir.filePath(QStringLiteral("bad.MKC"));
    // The length is given because the data contains a zero byte, at which a plain string would
    // end.
    writeFile(bad, QByteArray("MKC\x02\x00", 5));
    const auto kept = std::make_unique<PetTable>(pets());
    mime.reset(fileMime(bad));
    // The drops above left unsaved changes, so opening another file can ask about them; an answer
    // is ready for each of the two files dropped next.
    dialogs.saveChoices = {ui::SaveChoice::Discard, ui::SaveChoice::Discard};
    drop(window.get(), mime.get());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("bad.MKC")));
    // Pictures and parameters are both compared, as a load that stops halfway could change either.
    EXPECT_TRUE(pets().PetImage == kept->PetImage && pets().PetParam == kept->PetParam);
    // A good one opens.
    const QString good = makeFile(QStringLiteral("good.MKC"), 7);
    mime.reset(fileMime(good));
    drop(window.get(), mime.get());
    // Seven pets instead of three show that the new file has replaced the old one.
    EXPECT_EQ(pets().PetCount, 7);
    EXPECT_EQ(doc->dataPath(), good.toStdString());

    // Nothing is dropped while a secondary window is open.
    window->mnupetmax->trigger();
    mime.reset(fileMime(pic));
    const auto during = std::make_unique<PetTable>(pets());
    // The same picture was taken by a cell earlier, so a refusal now comes from the open window
    // and not from the file.
    drop(cell(0), mime.get());
    drop(window.get(), mime.get());
    EXPECT_TRUE(pets().PetImage == during->PetImage);
    EXPECT_EQ(pets().PetCount, 7);
}

TEST_F(FrameCellTest, AnimationGifFromEitherMenu) {
    arrange();
    // ﾌｧｲﾙ: after the frame-sheet items, ending their group; 終了 stays last.
    const QList<QAction*> file = find<QMenu>(QStringLiteral("mnuFile"))->actions();
    const qsizetype at = file.indexOf(window->mnuSaveAnimGif);
    // indexOf gives -1 for a missing item; stopping here keeps file[at - 1] within the list.
    ASSERT_GT(at, 0);
    EXPECT_EQ(window->mnuSaveAnimGif->text(), QStringLiteral("アニメをGIFで保存(&G)..."));
    EXPECT_EQ(file[at - 1], window->mnuImportFrameSheet);
    ASSERT_LT(at + 1, file.size());
    EXPECT_TRUE(file[at + 1]->isSeparator());
    EXPECT_EQ(file.last(), window->mnuExit);
    EXPECT_TRUE(file[file.size() - 2]->isSeparator());

    const auto fromCellMenu = [this] {
        std::unique_ptr<QMenu> menu(window->cellMenu(5));
        // Goes through actions() because findChild would miss an action that was added to the menu
        // but belongs to another object.
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("mnuSaveAnimGif")) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "the cell menu has no GIF item";
    };
    const auto fromFileMenu = [this] { window->mnuSaveAnimGif->trigger(); };
    struct Case {
        const char* what;
        std::function<void()> trigger;
        ui::GifChoice choice;
    };
    // Each choice is path, scale and cell, where cell -1 stands for all six. The second asks for
    // cell 3 from the menu of slot 5: the answer decides what is saved, not the cell clicked.
    const Case cases[] = {
        {"ﾌｧｲﾙ, all six", fromFileMenu, {dir.filePath(QStringLiteral("all.gif")), 4, -1}},
        {"cell menu, 眠り at 1", fromCellMenu, {dir.filePath(QStringLiteral("sleep.gif")), 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before the trigger, which runs the whole export before it returns.
        dialogs.gifAnswers.push_back(c.choice);
        c.trigger();
        EXPECT_EQ(dialogs.gifInitialNames.value(dialogs.gifInitialNames.size() - 1),
                  QStringLiteral("pet2.gif"));
        // Encodes the same frames directly, so the comparison shows that the menu passed on the
        // pet, the scale and the cell.
        const Result<QByteArray> want =
            encodeAnimationGif(pets().PetImage[2], c.choice.scale, c.choice.cell);
        ASSERT_TRUE(want.ok());
        EXPECT_EQ(readFile(c.choice.path), *want);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // Exporting is no edit and must not lead to a question about saving.
    EXPECT_FALSE(doc->isModified());

    // キャンセル writes nothing; a failed write says which file, and why.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    dialogs.gifAnswers.push_back(std::nullopt);
    fromFileMenu();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // The folders in this path do not exist, so the file cannot be created.
    dialogs.gifAnswers.push_back(
        ui::GifChoice{dir.filePath(QStringLiteral("no/such/lost.gif")), 4, -1});
    fromCellMenu();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("lost.gif")));
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("保存先のファイルを作れません")));
    // Hidden files are listed too, so a leftover temporary file would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}
