/*
 * Checks that the preview shows the pictures of the main window's frame cells, one set of slots
 * per phase, and that a tick switches between the two sets. The fixture makes the frames of pet 1
 * differ, so comparing a preview cell with the main window's cell for the same slot tells which
 * set is showing. The phase is static and outlives the window, so SetUp puts it back to 0;
 * otherwise a test would start where the one before it stopped. The tests call tick() themselves
 * instead of waiting for the timer.
 */
#include "ui/preview_window.h"

#include "frames/anim_phases.h"
#include "frames/frame_layout.h"
#include "ui/toolkit/picture_cell.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QTimer>

using namespace mokorin;
using namespace mokorin::test;

namespace {

class PreviewTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui::Form4::AnimPhase = 0; // as at program start
        // Every frame of pet 1 different, so the cells can be told apart.
        for (int s = 0; s < FrameCount; ++s)
            pets().setImageByte(1, frameOffset(s) + 4 + s, 0xFF);
        // The bytes above went straight into the table, so the cells have to be redrawn from it.
        window->ShowPet();
    }
    ui::Form4* openPreview() {
        window->mnuView->trigger();
        auto* preview = window->findChild<ui::Form4*>();
        EXPECT_NE(preview, nullptr);
        return preview;
    }
    void expectSet(const ui::Form4* preview, int set) {
        for (int i = 0; i < PreviewCells; ++i) {
            const int slot = AnimPhaseSlots[std::size_t(set)][std::size_t(i)];
            EXPECT_EQ(preview->cell(i)->picture(), window->frameCell(slot)->picture())
                << "set " << set << " cell " << i;
        }
    }
};

} // namespace

TEST_F(PreviewTest, OpensOnItsPhaseAndTicksAlternateAndThePhaseOutlivesTheWindow) {
    ui::Form4* preview = openPreview();
    ASSERT_TRUE(preview);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(preview->timer()->isActive());
    EXPECT_EQ(preview->timer()->interval(), 1000);
    expectSet(preview, 0); // at once, not after the first second

    preview->tick();
    expectSet(preview, 1);
    preview->tick();
    expectSet(preview, 0);
    preview->tick(); // three ticks: the phase ends at 1

    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), find("Combo_Petnum"));

    preview = openPreview();
    ASSERT_TRUE(preview);
    expectSet(preview, 1); // where the last tick left it
    preview->tick();
    expectSet(preview, 0);
    preview->close();
}

TEST_F(PreviewTest, AnImportedPictureNotYetRedrawnIsWhatShows) {
    QImage colour(32, 32, QImage::Format_RGB32);
    colour.fill(qRgb(200, 30, 30));
    // PNG keeps colours exactly, which the pixel comparison below depends on.
    const QString path = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(colour.save(path));
    dialogs.openAnswers.push_back(path);
    QTest::mouseClick(find<ui::PictureCell>(QStringLiteral("Image_Pet(1)")), Qt::LeftButton);

    ui::Form4* preview = openPreview();
    ASSERT_TRUE(preview);
    preview->tick(); // set 1: cell 0 shows slot 1
    // The full size and the red show that the preview takes the picture the main window's cell
    // holds at that moment.
    EXPECT_EQ(preview->cell(0)->picture().size(), QSize(32, 32));
    EXPECT_EQ(preview->cell(0)->picture().pixel(20, 20), qRgb(200, 30, 30));
    preview->close();
}
