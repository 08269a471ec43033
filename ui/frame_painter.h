#pragma once
// The frame painter: edits copies of the nine frames of the current pet,
// zoomed, with its own undo across them; a strip of the nine switches the
// frame drawn, and a small preview runs the pet's animations as drawn. "OK"
// writes every changed frame to the document as one step; "キャンセル", Esc
// and the close box drop the copies, asking first when any differs from the
// frame as it was opened.

#include "frames/frame_drawing.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"
#include "ui/paint_grid.h"
#include "ui/toolkit/secondary_window.h"

#include <QImage>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QMimeData;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QUndoStack;
class QVBoxLayout;

namespace mokorin {
class PetDocument;
struct DocumentChange;
} // namespace mokorin

namespace mokorin::ui {

class UserDialogs;

class FramePainter : public SecondaryWindow {
    Q_OBJECT
  public:
    // Edits the frames of the current pet of `doc`, starting with `slot`.
    FramePainter(QWidget& main, PetDocument& doc, UserDialogs& dialogs, int slot,
                 std::function<void()> giveBack);
    // Centres, shows, and puts the focus on the grid.
    void load();

    PaintGrid* grid() const { return grid_; }
    const FrameData& frame() const { return grid_->frame(); }
    // The painter's drawing of every slot, the one shown included.
    FrameData frameAt(int slot) const;
    int slot() const { return slot_; }
    void switchTo(int slot);
    void undo();
    void redo();
    // The selection (or the whole frame) to the clipboard; cut clears it.
    void copySelection();
    void cutSelection();
    // Reads the clipboard first, which may end later.
    void paste();
    void clearSelection();
    // One step of the live preview's animation.
    void nextPreviewPhase();
    QLabel* livePreview(int cell) const { return live_[static_cast<std::size_t>(cell)]; }
    // Zoom by `steps` doublings about a point of the grid.
    void zoomBy(int steps, QPointF at);
    void zoomToFit();

    // The strip (frame_painter_strip.cpp): a button's menu, as its right
    // button opens it, and what a drag from button `slot` carries.
    QMenu* stripMenu(int slot);
    QMimeData* stripMime(int slot) const;
    // The pet whose frames the underlay shows: this one, or another of the file.
    int underlayPet() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Drags, drops and menus of the strip's buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls by area (frame_painter_build.cpp), in the order they are
    // made, which is their tab order.
    QGridLayout* buildStrip();
    QGridLayout* buildLivePreview();
    QVBoxLayout* buildSide();
    void addTools(QVBoxLayout* side);
    void addDrawingOptions(QVBoxLayout* side);
    void addActions(QVBoxLayout* side);
    void addUnderlay(QVBoxLayout* side);
    void addStripCommands(QGridLayout* strip);
    void connectGrid();
    void addKeys();

    void pastePicture(const QImage& picture);
    void record(const FrameData& before);
    // Shows `slot` and swaps its frame with `held`: how a step is undone and
    // redone.
    void swapFrame(int slot, FrameData& held);
    // Changes the frame on the grid as one step.
    void edit(const std::function<void(FrameData&)>& change);
    void drawingChanged();
    void showPreviews();
    void showLive();
    void showStrip(int slot);
    void chooseUnderlay();
    // Strip commands: each a step of the painter's undo over the slots it
    // changes (frame_painter_strip.cpp).
    void changeSlots(std::vector<std::pair<int, FrameData>> next, const QString& name);
    void dropOnStrip(int from, int to, bool swap);
    void startStripDrag(int slot);
    bool stripEvent(int slot, QEvent* event);
    void pasteIntoSlot(int slot, bool mirrored);
    void readClipboardPicture(std::function<void(const QImage&)> take);
    // The underlay's pets (frame_painter_underlay.cpp).
    void fillUnderlayPets();
    void followDocument(const DocumentChange& change);
    FrameData underlayFrame(int slot) const;
    void chooseTool(PaintGrid::Tool tool);
    void showStatus(QPoint dot);
    void updateTitle();
    bool changed() const;
    // The pet's image as OK would write it; `written`: how many frames.
    ImageBlock drawnImage(int* written) const;
    void keepDraft();
    void onOk();

    PetDocument& doc_;
    UserDialogs& dialogs_;
    int pet_;
    int slot_;
    int openedSlot_;
    std::array<FrameData, FrameCount> frames_{}; // every slot but the one on the grid
    std::array<FrameData, FrameCount> opened_{}; // the frames as the painter opened them
    bool committing_ = false;
    int phase_ = 1;
    PaintGrid* grid_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* preview1_ = nullptr;
    QLabel* preview2_ = nullptr;
    QLabel* status_ = nullptr;
    QPoint statusDot_{-1, -1}; // the dot the status line names
    std::array<QToolButton*, FrameCount> strip_{};
    std::array<QLabel*, 6> live_{};
    QButtonGroup* tools_ = nullptr;
    QCheckBox* symmetryLeftRight_ = nullptr;
    QCheckBox* symmetryTopBottom_ = nullptr;
    QCheckBox* pixelPerfect_ = nullptr;
    QComboBox* pattern_ = nullptr;
    QComboBox* underlay_ = nullptr;
    QCheckBox* underlayMirrored_ = nullptr;
    QComboBox* underlayPet_ = nullptr;
    QSlider* underlayStrength_ = nullptr;
    int stripPressed_ = -1; // the strip button the left button went down on
    QPoint stripPressedAt_;
    bool stripDragged_ = false; // its release ends a drag, not a click
    QTimer* animation_ = nullptr;
    FrameData strokeBefore_{};
    // The painter's own steps, across the frames; the document's history
    // gets one step at OK.
    QUndoStack* history_ = nullptr;
};

} // namespace mokorin::ui
