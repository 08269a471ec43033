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
#include "ui/toolkit/secondary_window.h"

#include <QImage>

#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

class UserDialogs;

// The zoomed 16 x 16 grid. Left button paints black, right button white
// (swapped by X); arrows move a cursor dot, or the selection when there is
// one, and Space toggles the dot.
class PaintGrid : public QWidget {
    Q_OBJECT
  public:
    enum class Tool { Pen, Line, Rect, FilledRect, Fill, Select };

    explicit PaintGrid(QWidget* parent = nullptr);

    const FrameData& frame() const { return frame_; }
    // Replaces the frame (not a stroke: the painter records its own steps).
    void setFrame(const FrameData& frame);
    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    // A faint picture under the dots; nullopt for none.
    void setUnderlay(const std::optional<FrameData>& underlay);
    QPoint cursorDot() const { return cursor_; }
    // The screen size of one dot.
    int dotSize() const;
    // A fixed dot size, or 0 to fit the grid to the widget.
    void setZoom(int dot);
    int zoom() const { return zoom_; }
    void setGridLines(bool shown);
    bool gridLines() const { return gridLines_; }
    void swapColours() { blackFirst_ = !blackFirst_; }
    bool blackOnLeft() const { return blackFirst_; }
    // The selected dots, in dot coordinates; empty for none.
    QRect selection() const { return selection_; }
    void setSelection(const QRect& dots);
    // The dot at a position of this widget, clamped into the grid.
    QPoint dotAt(QPointF position) const;
    QRect dotRect(int x, int y) const;

  signals:
    // A stroke begins: `before` is the frame as it was.
    void strokeStarted(const mokorin::FrameData& before);
    void frameChanged();
    void strokeFinished();
    // The pointer is over dot `dot`; (-1, -1) when it left the grid.
    void hovered(QPoint dot);
    // Ctrl+wheel: `steps` up (in) or down (out) about `at`.
    void zoomRequested(int steps, QPointF at);
    // dotSize() is now `dot`: after a zoom, or a resize of a fitted grid.
    void dotSizeChanged(int dot);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

  private:
    void applyShape(QPoint to);
    void noteDotSize();
    void moveSelectionBy(QPoint by);

    FrameData frame_{};
    FrameData strokeBase_{};
    std::optional<FrameData> underlay_;
    Tool tool_ = Tool::Pen;
    bool painting_ = false;
    bool black_ = true;
    bool blackFirst_ = true;
    bool movingSelection_ = false;
    bool gridLines_ = true;
    int zoom_ = 0;
    QRect selection_;
    QRect selectionBase_; // where a moved selection started
    QPoint start_;
    QPoint last_;
    QPoint cursor_{0, 0};
    int shownDot_ = 0; // the dot size last announced
};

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

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void pastePicture(const QImage& picture);
    void record(const FrameData& before);
    void wholeFrame(void (*action)(FrameData&));
    void drawingChanged();
    void showPreviews();
    void showLive();
    void showStrip(int slot);
    void chooseUnderlay();
    void chooseTool(PaintGrid::Tool tool);
    void showStatus(QPoint dot);
    void updateTitle();
    bool changed() const;
    // The pet's image as OK would write it; `written`: how many frames.
    ImageBlock drawnImage(int* written) const;
    void keepDraft();
    void onOk();

    struct Step {
        int slot;
        FrameData frame;
    };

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
    QComboBox* underlay_ = nullptr;
    QCheckBox* underlayMirrored_ = nullptr;
    QTimer* animation_ = nullptr;
    FrameData strokeBefore_{};
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

} // namespace mokorin::ui
