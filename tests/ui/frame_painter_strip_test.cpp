// The painter's strip as a place to move frames (drag, Shift-drag, each
// button's menu, 左向き mirrored into 右向き, each one step of its undo), and
// an underlay taken from any pet of the file, following the document.

#include "ui/frame_painter.h"

#include "main_window_fixture.h"

#include "document/pet_document.h"
#include "frames/frame_selection.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>

#include <functional>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Frame s of the pets here has dots (s, 0) and (0, s + 1): one of a kind, and
// not the same mirrored.
FrameData marked(int s) {
    FrameData f{};
    stampHeader(f);
    setFrameDot(f, s, 0, true);
    setFrameDot(f, 0, s + 1, true);
    return f;
}

class StripTest : public MainWindowTest {
  protected:
    ui::FramePainter* painter = nullptr;

    void SetUp() override {
        MainWindowTest::SetUp();
        for (int s = 0; s < FrameCount; ++s)
            putFrame(pets().PetImage[1], s, marked(s));
    }
    void TearDown() override {
        if (window->findChild<ui::FramePainter*>()) {
            dialogs.discardDrawing = {true};
            painter->close();
            settle();
        }
    }
    void openPainter(int slot) {
        std::unique_ptr<QMenu> menu(window->cellMenu(slot));
        menu->findChild<QAction*>(QStringLiteral("mnuPaint"))->trigger();
        painter = window->findChild<ui::FramePainter*>();
        ASSERT_NE(painter, nullptr);
    }
    QToolButton* stripButton(int slot) const {
        return painter->findChild<QToolButton*>(QStringLiteral("Strip(%1)").arg(slot));
    }
    // Drops `mime` on strip button `to` as a drag would end there; whether
    // the button took it.
    bool drop(QMimeData* mime, int to, Qt::KeyboardModifiers modifiers = {}) {
        std::unique_ptr<QMimeData> owned(mime);
        QWidget* target = stripButton(to);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton,
                         modifiers);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
    // Every slot as the painter holds it.
    std::array<FrameData, FrameCount> drawn() const {
        std::array<FrameData, FrameCount> all{};
        for (int s = 0; s < FrameCount; ++s)
            all[std::size_t(s)] = painter->frameAt(s);
        return all;
    }
    static std::array<FrameData, FrameCount> opened() {
        std::array<FrameData, FrameCount> all{};
        for (int s = 0; s < FrameCount; ++s)
            all[std::size_t(s)] = marked(s);
        return all;
    }
    // `after` is what one step made; one undo gives `before` back and shows
    // `shown`, one redo gives `after` again.
    void expectOneStep(const std::array<FrameData, FrameCount>& before,
                       const std::array<FrameData, FrameCount>& after, int shown,
                       const std::string& name) {
        EXPECT_TRUE(drawn() == after) << name;
        EXPECT_EQ(painter->slot(), shown) << name;
        EXPECT_TRUE(stripButton(shown)->isChecked()) << name;
        painter->undo();
        EXPECT_TRUE(drawn() == before) << name;
        EXPECT_EQ(painter->slot(), shown) << name;
        painter->redo();
        EXPECT_TRUE(drawn() == after) << name;
        EXPECT_EQ(painter->slot(), shown) << name;
    }
    // The dots of `f` only, as a frame with a stamped header.
    static FrameData dotsAt(std::initializer_list<QPoint> dots) {
        FrameData f{};
        stampHeader(f);
        for (const QPoint& d : dots)
            setFrameDot(f, d.x(), d.y(), true);
        return f;
    }
};

} // namespace

TEST_F(StripTest, ADragCopiesAFrameAndShiftSwapsTwoEachOneStep) {
    struct Case {
        const char* name;
        int from, to;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"copy", 2, 5, {}},
        {"swap", 2, 5, Qt::ShiftModifier},
        {"copy onto the slot shown", 7, 0, {}},
    };
    for (const Case& c : cases) {
        openPainter(0);
        ASSERT_TRUE(drop(painter->stripMime(c.from), c.to, c.modifiers)) << c.name;
        auto after = opened();
        after[std::size_t(c.to)] = marked(c.from);
        if (c.modifiers & Qt::ShiftModifier)
            after[std::size_t(c.from)] = marked(c.to);
        expectOneStep(opened(), after, c.to, c.name);
        // The strip's icons follow; OK writes what the step made.
        EXPECT_EQ(stripButton(c.to)->icon().pixmap(32, 32).toImage().pixel(2 * c.from, 0),
                  qRgb(0, 0, 0))
            << c.name;
        QTest::mouseClick(painter->findChild<QPushButton*>(QStringLiteral("OkButton")),
                          Qt::LeftButton);
        settle();
        for (int s = 0; s < FrameCount; ++s)
            EXPECT_TRUE(frameOf(pets().PetImage[1], s) == after[std::size_t(s)]) << c.name << s;
        window->mnuUndo->trigger();
    }
}

TEST_F(StripTest, DropsFromElsewhereOrOntoItselfAreRefused) {
    openPainter(0);
    const auto withData = [](const QByteArray& data) {
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("application/x-mokorin-painter-slot"), data);
        return mime;
    };
    auto* picture = new QMimeData;
    picture->setImageData(frameImage(marked(3)));
    const QByteArray ours = std::unique_ptr<QMimeData>(painter->stripMime(3))
                                ->data(QStringLiteral("application/x-mokorin-painter-slot"));
    const std::pair<const char*, QMimeData*> refused[] = {
        {"onto itself", painter->stripMime(4)},
        {"another painter's", withData(QByteArray(ours).replace(ours.indexOf('/') + 1, 1, "0"))},
        {"another program's", withData("1:3")},
        {"a slot out of range", withData(QByteArray(ours).replace(ours.size() - 1, 1, "9"))},
        {"a picture", picture},
    };
    for (const auto& [name, mime] : refused) {
        EXPECT_FALSE(drop(mime, 4)) << name;
        EXPECT_TRUE(drawn() == opened()) << name;
    }
}

TEST_F(StripTest, APressStaysAClickUntilTheMouseMovesTheDragDistance) {
    openPainter(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(painter));
    // Through the window, as the system delivers them: a drag needs the
    // application to know the button is down.
    QWindow* w = painter->windowHandle();
    const auto on = [this](int slot, QPoint by) {
        return stripButton(slot)->mapTo(painter, stripButton(slot)->rect().center() + by);
    };
    // A small move: a click, switching to the slot as always.
    QTest::mousePress(w, Qt::LeftButton, {}, on(3, {}));
    QTest::mouseMove(w, on(3, {1, 0}));
    QTest::mouseRelease(w, Qt::LeftButton, {}, on(3, {1, 0}));
    EXPECT_EQ(painter->slot(), 3);

    // Past the distance: a drag carrying slot 5, which the painter takes.
    QToolButton* five = stripButton(5);
    QTest::mousePress(w, Qt::LeftButton, {}, on(5, {}));
    // The drag runs its own loop until dropped; this looks at it from there.
    QByteArray carried;
    QTimer::singleShot(0, painter, [&] {
        if (auto* drag = five->findChild<QDrag*>()) {
            carried = drag->mimeData()->data(QStringLiteral("application/x-mokorin-painter-slot"));
            QDrag::cancel();
        }
    });
    QTest::mouseMove(w, on(5, {QApplication::startDragDistance() + 1, 0}));
    QTest::mouseRelease(w, Qt::LeftButton, {}, on(5, {QApplication::startDragDistance() + 1, 0}));
    EXPECT_EQ(painter->slot(), 3) << "a drag is no click";
    ASSERT_FALSE(carried.isEmpty());
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-mokorin-painter-slot"), carried);
    EXPECT_TRUE(drop(mime, 1));
    EXPECT_TRUE(painter->frameAt(1) == marked(5));
    EXPECT_FALSE(five->isDown());
}

TEST_F(StripTest, EachMenuEntryOfAStripButton) {
    // A picture on the clipboard: dark dots (1, 0) and (3, 2) in a 4 x 3 picture.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(1, 0, qRgb(0, 0, 0));
    picture.setPixel(3, 2, qRgb(20, 20, 20));
    struct Case {
        const char* entry;
        int slot;
        FrameData expected;
    };
    const Case cases[] = {
        {"StripPaste", 4, dotsAt({{1, 0}, {3, 2}})},
        {"StripPasteMirrored", 4, dotsAt({{14, 0}, {12, 2}})},
        {"StripPaste", 0, dotsAt({{1, 0}, {3, 2}})}, // the slot shown
        {"StripClear", 7, dotsAt({})},
    };
    for (const Case& c : cases) {
        openPainter(0);
        QGuiApplication::clipboard()->setImage(picture);
        std::unique_ptr<QMenu> menu(painter->stripMenu(c.slot));
        menu->findChild<QAction*>(QLatin1String(c.entry))->trigger();
        settle();
        auto after = opened();
        after[std::size_t(c.slot)] = c.expected;
        expectOneStep(opened(), after, c.slot, c.entry);
        menu.reset();
        TearDown();
    }

    // コピー puts the whole frame on the clipboard as a picture, and changes nothing.
    openPainter(0);
    std::unique_ptr<QMenu> menu(painter->stripMenu(6));
    menu->findChild<QAction*>(QStringLiteral("StripCopy"))->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_TRUE(copied == dotsPicture(marked(6), wholeFrameRect()));
    EXPECT_TRUE(drawn() == opened());
    // このコマを下絵に: that slot of this pet, as drawn.
    auto* pet = painter->findChild<QComboBox*>(QStringLiteral("UnderlayPet"));
    menu.reset(painter->stripMenu(3));
    menu->findChild<QAction*>(QStringLiteral("StripToUnderlay"))->trigger();
    EXPECT_EQ(painter->findChild<QComboBox*>(QStringLiteral("Underlay"))->currentIndex(), 4);
    EXPECT_EQ(pet->currentData().toInt(), 1);
    ASSERT_TRUE(painter->grid()->underlay());
    EXPECT_TRUE(*painter->grid()->underlay() == marked(3));
}

TEST_F(StripTest, LeftMirroredIntoRightAsDrawnIsOneStep) {
    openPainter(6);
    // Drawn in the painter, not yet in the pet: the command takes the drawing.
    QTest::mouseClick(painter->findChild<QPushButton*>(QStringLiteral("ShiftRightButton")),
                      Qt::LeftButton);
    const auto before = drawn();
    QTest::mouseClick(painter->findChild<QPushButton*>(QStringLiteral("MirrorLeftToRightButton")),
                      Qt::LeftButton);
    auto after = before;
    FrameData right = before[6];
    mirrorLeftRight(right);
    after[8] = right;
    expectOneStep(before, after, 8, "mirror");
    EXPECT_TRUE(frameDot(painter->frameAt(8), 15 - 7, 0)) << "dot (6, 0) shifted to 7, mirrored";
}

namespace {

// Pets 1..4: pet 1 evolves into 3 by a condition and into 2 by a life
// stone, pet 4 into 1; pet 3's frames are its own.
class UnderlayPetTest : public StripTest {
  protected:
    QComboBox* pet = nullptr;
    void SetUp() override {
        StripTest::SetUp();
        open(makeFile(QStringLiteral("pets.MKC"), 5, [](PetTable& t) {
            for (int s = 0; s < FrameCount; ++s)
                putFrame(t.PetImage[1], s, marked(s));
            t.setParamWord(1, condField(0, Cond::ShinkaPet), 3);
            t.setParamWord(1, lsUseField(1), 2);
            t.setParamWord(1, lsShinkaField(1), 2);
            t.setParamWord(4, condField(0, Cond::ShinkaPet), 1);
            putFrame(t.PetImage[3], 2, marked(8));
        }));
        openPainter(0);
        pet = painter->findChild<QComboBox*>(QStringLiteral("UnderlayPet"));
        ASSERT_NE(pet, nullptr);
    }
    std::vector<int> offered() const {
        std::vector<int> pets;
        for (int i = 0; i < pet->count(); ++i)
            if (pet->itemData(i).isValid())
                pets.push_back(pet->itemData(i).toInt());
        return pets;
    }
};

} // namespace

TEST_F(UnderlayPetTest, KinFirstThenEveryOtherPet) {
    EXPECT_EQ(pet->currentIndex(), 0);
    EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(pet->itemText(1).contains(QStringLiteral("進化先"))) << "by a life stone";
    EXPECT_TRUE(pet->itemText(3).contains(QStringLiteral("進化元")));
    EXPECT_EQ(pet->itemText(5), QStringLiteral("ペット5")) << "after the separator";
    // Evolutions edited while the painter is open reorder the list, the pet chosen kept.
    pet->setCurrentIndex(pet->findData(5));
    doc->setParamWord(5, condField(0, Cond::ShinkaPet), 1, QStringLiteral("進化先"));
    EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(pet->itemText(4).contains(QStringLiteral("進化元"))) << "pet 5 now";
    EXPECT_EQ(painter->underlayPet(), 5);
}

TEST_F(UnderlayPetTest, AnotherPetsFrameFollowsTheDocumentAndFallsBackWhenGone) {
    auto* underlay = painter->findChild<QComboBox*>(QStringLiteral("Underlay"));
    underlay->setCurrentIndex(3); // 怒り
    ASSERT_TRUE(painter->grid()->underlay());
    EXPECT_TRUE(*painter->grid()->underlay() == marked(2)) << "this pet's own";

    pet->setCurrentIndex(pet->findData(3));
    EXPECT_TRUE(*painter->grid()->underlay() == marked(8));
    // An edit of that pet in the document shows at once; another pet's does not matter.
    doc->setFrame(3, 2, marked(5), QStringLiteral("edit"));
    EXPECT_TRUE(*painter->grid()->underlay() == marked(5));
    doc->setFrame(2, 2, marked(6), QStringLiteral("edit"));
    EXPECT_TRUE(*painter->grid()->underlay() == marked(5));
    doc->history().undo();
    doc->history().undo();
    EXPECT_TRUE(*painter->grid()->underlay() == marked(8)) << "undone in the document";
    QTest::mouseClick(painter->findChild<QPushButton*>(QStringLiteral("MirrorButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(*painter->grid()->underlay() == marked(8)) << "drawing here is not that pet";

    // The count drops below pet 3: back to this pet, as drawn.
    doc->setPetCount(2, QStringLiteral("count"));
    EXPECT_EQ(painter->underlayPet(), 1);
    EXPECT_EQ(pet->currentIndex(), 0);
    EXPECT_EQ(offered(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(*painter->grid()->underlay() == marked(2));
}

TEST_F(UnderlayPetTest, TheStrengthBlendsTheUnderlayWithWhite) {
    auto* strength = painter->findChild<QSlider*>(QStringLiteral("UnderlayStrength"));
    ASSERT_NE(strength, nullptr);
    painter->findChild<QComboBox*>(QStringLiteral("Underlay"))->setCurrentIndex(2); // dot (1, 0)
    painter->findChild<QPushButton*>(QStringLiteral("ClearButton"))->click();
    ui::PaintGrid* grid = painter->grid();
    const auto shown = [grid] {
        return grid->grab().toImage().pixelColor(grid->dotRect(1, 0).center());
    };
    for (const auto& [percent, colour] : {std::pair{100, QColor(170, 190, 235)},
                                          {50, QColor(213, 223, 245)},
                                          {10, QColor(247, 249, 253)}}) {
        strength->setValue(percent);
        EXPECT_EQ(grid->underlayStrength(), percent);
        EXPECT_EQ(shown(), colour) << percent;
        EXPECT_TRUE(strength->toolTip().contains(QStringLiteral("%1%").arg(percent)));
    }
}

TEST_F(UnderlayPetTest, TabGoesFromThePetToItsFrameTheMirrorAndTheStrength) {
    QWidget* w = painter->findChild<QWidget*>(QStringLiteral("UnderlayPet"));
    for (const char* next : {"Underlay", "UnderlayMirrored", "UnderlayStrength"}) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty());
        EXPECT_EQ(w->objectName(), QLatin1String(next));
    }
    // The strip's command comes after the strip, before the grid's neighbours.
    w = painter->findChild<QWidget*>(QStringLiteral("Strip(8)"));
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    EXPECT_EQ(w->objectName(), QStringLiteral("MirrorLeftToRightButton"));
}
