/*
 * Runs an editing session on copies of one pet's frames: the grid holds the frame of slot_,
 * frames_ holds the others, and frameAt hides the difference. Edits enter the history as the whole
 * frame from before the change, and undo and redo both swap that frame with the one shown. Changes
 * on the grid come back through drawingChanged, which renews the pictures and hands the document a
 * draft. An accepted close ends the session; it drops the draft, unless onOk is closing the window
 * to write the result itself.
 */
#include "ui/frame_painter.h"

#include "document/pet_document.h"
#include "frames/anim_phases.h"
#include "frames/frame_layout.h"
#include "frames/frame_selection.h"
#include "ui/crisp_frame.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

namespace mokorin::ui {

namespace {

// Bounds of the dot size zoomBy sets. Doubling from 4 lands on 64 after four steps; from a fitted
// size of 10 it gives 20, 40 and then 64, cut down from 80.
constexpr int MinZoom = 4;
constexpr int MaxZoom = 64;

// A step of the painter's history: one slot's frame as it was before (or,
// once undone, after) the step. Pushed after the drawing is on the grid.
class PaintStep : public QUndoCommand {
  public:
    using Swap = std::function<void(int slot, FrameData& held)>;
    PaintStep(int slot, const FrameData& held, Swap swap)
        : slot_(slot), held_(held), swap_(std::move(swap)) {}
    // The swap leaves in held_ the frame it took off the grid, so the same call serves the redo
    // that follows.
    void undo() override { swap_(slot_, held_); }
    // QUndoStack::push calls redo at once, when the drawing is already on the grid. Swapping then
    // would put the old frame back, so the first call only sets the flag.
    void redo() override {
        if (pushed_) {
            swap_(slot_, held_);
        }
        pushed_ = true;
    }

  private:
    int slot_;
    FrameData held_;
    Swap swap_;
    bool pushed_ = false;
};

} // namespace

FramePainter::FramePainter(QWidget& main, PetDocument& doc, UserDialogs& dialogs, int slot,
                           std::function<void()> giveBack)
    : SecondaryWindow(main, std::move(giveBack)), doc_(doc), dialogs_(dialogs),
      pet_(doc.currentPet()), slot_(slot), openedSlot_(slot) {
    setObjectName(QStringLiteral("FramePainter"));
    setFont(japaneseFont());
    for (int s = 0; s < FrameCount; ++s) {
        frames_[static_cast<std::size_t>(s)] =
            frameOf(doc_.pets().PetImage[static_cast<std::size_t>(pet_)], s);
    }
    // The baseline for changed(), taken before anything can be drawn.
    opened_ = frames_;
    history_ = new QUndoStack(this);

    grid_ = new PaintGrid(this);
    grid_->setFrame(frames_[static_cast<std::size_t>(slot_)]);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("GridScroll"));
    scroll_->setWidget(grid_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusProxy(grid_);

    QGridLayout* strip = buildStrip();
    QGridLayout* live = buildLivePreview();
    QVBoxLayout* side = buildSide();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLine"));

    auto* drawing = new QVBoxLayout;
    drawing->addLayout(strip);
    drawing->addWidget(new QLabel(QStringLiteral("アニメ（描いているとおり）"), this));
    drawing->addLayout(live);
    drawing->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(drawing);
    columns->addWidget(scroll_, 1);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(status_);

    // Connected only now, because drawingChanged writes to the previews, the strip and the live
    // pictures, which must all exist first.
    connectGrid();
    addKeys();

    updateTitle();
    showStrip(slot_);
    for (int s = 0; s < FrameCount; ++s) {
        showStrip(s);
    }
    strip_[static_cast<std::size_t>(slot_)]->setChecked(true);
    drawingChanged();
    // drawingChanged renews only the live pictures that show slot_; this fills in the rest.
    showLive();
    showStatus(QPoint(-1, -1));
}

void FramePainter::load() {
    resize(sizeHint());
    centreOnScreen(this);
    show();
    grid_->setFocus();
    animation_->start();
}

// The frames_ entry of slot_ goes stale while that frame is on the grid, so code that wants the
// current drawing must ask here and not read frames_ directly.
FrameData FramePainter::frameAt(int slot) const {
    return slot == slot_ ? grid_->frame() : frames_[static_cast<std::size_t>(slot)];
}

void FramePainter::switchTo(int slot) {
    // Out of range or already shown: nothing is stored or loaded, and the strip's check mark goes
    // back to the slot still drawn.
    if (slot < 0 || slot >= FrameCount || slot == slot_) {
        strip_[static_cast<std::size_t>(slot_)]->setChecked(true);
        return;
    }
    // The grid's drawing belongs to the old slot, so it is stored before slot_ moves. slot_ in
    // turn moves before setFrame, so that a drawingChanged run from there reads and redraws the
    // new slot.
    frames_[static_cast<std::size_t>(slot_)] = grid_->frame();
    slot_ = slot;
    grid_->setSelection({});
    grid_->setFrame(frames_[static_cast<std::size_t>(slot)]);
    strip_[static_cast<std::size_t>(slot)]->setChecked(true);
    updateTitle();
    chooseUnderlay();
}

void FramePainter::updateTitle() {
    setWindowTitle(
        QStringLiteral("ドット編集 - ペット%1 %2").arg(pet_).arg(frameCaptionText(slot_)));
}

void FramePainter::record(const FrameData& before) {
    // A stroke or command that leaves the frame as it was adds no step to undo.
    if (before != grid_->frame()) {
        history_->push(new PaintStep(slot_, before,
                                     [this](int slot, FrameData& held) { swapFrame(slot, held); }));
    }
}

// Switching first brings the step's slot onto the grid, whichever slot was being drawn. If A is
// shown and B is held, the grid gets B and the step keeps A; the next call puts A back.
void FramePainter::swapFrame(int slot, FrameData& held) {
    switchTo(slot);
    const FrameData shown = grid_->frame();
    grid_->setFrame(held);
    held = shown;
}

// The change works on a copy, so the grid gets the finished frame in one go and `before` stays
// intact for the history.
void FramePainter::edit(const std::function<void(FrameData&)>& change) {
    const FrameData before = grid_->frame();
    FrameData f = before;
    change(f);
    grid_->setFrame(f);
    record(before);
}

void FramePainter::undo() {
    history_->undo();
}

void FramePainter::redo() {
    history_->redo();
}

void FramePainter::copySelection() {
    const QRect r = grid_->selection().isEmpty() ? wholeFrameRect() : grid_->selection();
    QGuiApplication::clipboard()->setImage(dotsPicture(grid_->frame(), r));
}

// With no selection the whole frame is copied but nothing is cleared, as clearSelection returns
// early.
void FramePainter::cutSelection() {
    copySelection();
    clearSelection();
}

void FramePainter::clearSelection() {
    if (grid_->selection().isEmpty()) {
        return;
    }
    edit([this](FrameData& f) { fillDots(f, grid_->selection(), false); });
}

void FramePainter::paste() {
    readClipboardPicture([this](const QImage& picture) { pastePicture(picture); });
}

void FramePainter::pastePicture(const QImage& picture) {
    const DotBlock block = darkDots(picture);
    // Read before chooseTool, so that the place does not depend on what changing the tool does to
    // the selection. Without a selection the picture goes to the top left corner.
    const QPoint at = grid_->selection().isEmpty() ? QPoint(0, 0) : grid_->selection().topLeft();
    chooseTool(PaintGrid::Tool::Select);
    edit([&](FrameData& f) { pasteDots(f, block, at); });
    grid_->setSelection(QRect(at, block.size));
}

void FramePainter::zoomBy(int steps, QPointF at) {
    const int old = grid_->dotSize();
    int next = old;
    for (int i = 0; i < std::abs(steps); ++i) {
        next = steps > 0 ? next * 2 : next / 2;
    }
    next = std::clamp(next, MinZoom, MaxZoom);
    // At a limit there is nothing to do, unless the zoom is 0, the fitting zoom: then even an
    // unchanged size goes on, to become a fixed one.
    if (next == old && grid_->zoom() > 0) {
        return;
    }
    // The dot under `at` stays where it is on the screen.
    const QPointF origin = grid_->dotRect(0, 0).topLeft();
    // A place counted in dots, fractions included, holds at any size. With the origin at 20, a dot
    // size of 8 and `at` at 100 it is 10 dots.
    const QPointF dot = (at - origin) / old;
    const QPoint onScreen = grid_->mapTo(scroll_->viewport(), at.toPoint());
    grid_->setZoom(next);
    scroll_->widget()->adjustSize();
    // The pending layout request is delivered now rather than later, so that dotRect and the
    // scroll bar ranges belong to the new size; setValue would otherwise cut the value to the old
    // range.
    QCoreApplication::sendPostedEvents(scroll_, QEvent::LayoutRequest);
    const QPointF after = QPointF(grid_->dotRect(0, 0).topLeft()) + dot * next;
    // The point's new place less its place in the viewport. Those 10 dots at size 16 with the
    // origin now at 0 lie at 160; if the point was 50 into the viewport, the bar goes to 110.
    scroll_->horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(after.x() - onScreen.x())));
    scroll_->verticalScrollBar()->setValue(static_cast<int>(std::lround(after.y() - onScreen.y())));
    showStatus(QPoint(-1, -1));
}

void FramePainter::zoomToFit() {
    grid_->setZoom(0);
    showStatus(QPoint(-1, -1));
}

void FramePainter::drawingChanged() {
    keepDraft();
    showPreviews();
    showStrip(slot_);
    for (int c = 0; c < PreviewCells; ++c) {
        const int shown =
            AnimPhaseSlots[static_cast<std::size_t>(phase_)][static_cast<std::size_t>(c)];
        if (shown == slot_) {
            live_[static_cast<std::size_t>(c)]->setPixmap(
                crispFramePixmap(grid_->frame(), 2, devicePixelRatioF()));
        }
    }
}

void FramePainter::nextPreviewPhase() {
    phase_ = 1 - phase_;
    showLive();
}

void FramePainter::showLive() {
    for (int c = 0; c < PreviewCells; ++c) {
        const int shown =
            AnimPhaseSlots[static_cast<std::size_t>(phase_)][static_cast<std::size_t>(c)];
        live_[static_cast<std::size_t>(c)]->setPixmap(
            crispFramePixmap(frameAt(shown), 2, devicePixelRatioF()));
    }
}

void FramePainter::showStrip(int slot) {
    strip_[static_cast<std::size_t>(slot)]->setIcon(frameIcon(frameAt(slot)));
}

void FramePainter::showPreviews() {
    preview1_->setPixmap(crispFramePixmap(grid_->frame(), 1, devicePixelRatioF()));
    preview2_->setPixmap(crispFramePixmap(grid_->frame(), 2, devicePixelRatioF()));
}

void FramePainter::chooseUnderlay() {
    // Entry 0 stands for no underlay and gives -1 here; entry 1 is slot 0.
    const int chosen = underlay_->currentIndex() - 1;
    if (chosen < 0) {
        grid_->setUnderlay(std::nullopt);
        return;
    }
    FrameData under = underlayFrame(chosen);
    if (underlayMirrored_->isChecked()) {
        mirrorLeftRight(under);
    }
    grid_->setUnderlay(under);
}

void FramePainter::keyPressEvent(QKeyEvent* event) {
    // Esc leaves as the close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    SecondaryWindow::keyPressEvent(event);
}

// Compares contents, not history: a frame drawn on and then restored dot for dot counts as
// unchanged.
bool FramePainter::changed() const {
    for (int s = 0; s < FrameCount; ++s) {
        if (frameAt(s) != opened_[static_cast<std::size_t>(s)]) {
            return true;
        }
    }
    return false;
}

void FramePainter::closeEvent(QCloseEvent* event) {
    // The question comes last, so it is asked only when the window may close, OK is not under way
    // and something differs.
    if (mayClose(this) && !committing_ && changed() && !dialogs_.askDiscardDrawing(this)) {
        event->ignore();
        return;
    }
    SecondaryWindow::closeEvent(event);
    // The base class may still refuse the close; the timer and the draft must then stay as they
    // are.
    if (event->isAccepted()) {
        animation_->stop();
        if (!committing_) {
            doc_.clearDraft(); // dropped: onOk clears it once handed over
        }
    }
}

ImageBlock FramePainter::drawnImage(int* written) const {
    // The frame the painter opened on is written as it always was; the
    // others only when drawn on.
    std::array<FrameData, FrameCount> drawn{};
    for (int s = 0; s < FrameCount; ++s) {
        drawn[static_cast<std::size_t>(s)] = frameAt(s);
    }
    // The base is the document's image at the time of the call, not the one copied at opening.
    return withDrawnFrames(doc_.pets().PetImage[static_cast<std::size_t>(pet_)], drawn, opened_,
                           openedSlot_, written);
}

void FramePainter::keepDraft() {
    // Until OK hands it over, the document keeps the drawing for the recovery.
    if (committing_) {
        return;
    }
    if (changed()) {
        doc_.setDraft(pet_, drawnImage(nullptr));
    } else {
        doc_.clearDraft();
    }
}

void FramePainter::onOk() {
    int written = 0;
    const ImageBlock image = drawnImage(&written);
    // Set before close(): closeEvent would otherwise ask about discarding the drawing and drop the
    // draft before the document has the image.
    committing_ = true;
    close(); // gives the main window back first
    // The opened frame is always among those counted, so 1 means that frame alone. With two others
    // drawn on, `written` is 3 and the step's name says 2 more.
    if (written == 1) {
        doc_.setFrame(pet_, openedSlot_, frameOf(image, openedSlot_),
                      QStringLiteral("ドット編集（%1）").arg(frameCaptionText(openedSlot_)));
    } else {
        doc_.setImage(pet_, image,
                      QStringLiteral("ドット編集（%1 ほか %2 コマ）")
                          .arg(frameCaptionText(openedSlot_))
                          .arg(written - 1));
    }
    // Only now: the drawing is never in neither place.
    doc_.clearDraft();
}

} // namespace mokorin::ui
