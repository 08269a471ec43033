#pragma once
// The frame painter: edits a copy of one frame of the current pet, zoomed,
// with its own undo; "OK" writes the frame to the document as one step,
// "キャンセル", Esc and the close box drop the copy, asking first when it
// differs from the frame as it was opened.

#include "frames/frame_drawing.h"
#include "frames/frame_edit.h"
#include "ui/toolkit/secondary_window.h"

#include <QImage>

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

class UserDialogs;

// The zoomed 16 x 16 grid. Left button paints black, right button white;
// arrows move a cursor dot and Space toggles it.
class PaintGrid : public QWidget {
    Q_OBJECT
  public:
    enum class Tool { Pen, Line, Rect, FilledRect, Fill };

    explicit PaintGrid(QWidget* parent = nullptr);

    const FrameData& frame() const { return frame_; }
    // Replaces the frame (not a stroke: the painter records its own steps).
    void setFrame(const FrameData& frame);
    void setTool(Tool tool) { tool_ = tool; }
    // A faint picture under the dots; nullopt for none.
    void setUnderlay(const std::optional<FrameData>& underlay);
    QPoint cursorDot() const { return cursor_; }
    // The screen size of one dot.
    int dotSize() const;

  signals:
    // A stroke begins: `before` is the frame as it was.
    void strokeStarted(const mokorin::FrameData& before);
    void frameChanged();
    void strokeFinished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

  private:
    QPoint dotAt(QPointF position) const;
    QRect dotRect(int x, int y) const;
    void applyShape(QPoint to);

    FrameData frame_{};
    FrameData strokeBase_{};
    std::optional<FrameData> underlay_;
    Tool tool_ = Tool::Pen;
    bool painting_ = false;
    bool black_ = true;
    QPoint start_;
    QPoint last_;
    QPoint cursor_{0, 0};
};

class FramePainter : public SecondaryWindow {
    Q_OBJECT
  public:
    // Edits frame `slot` of the current pet of `doc`.
    FramePainter(QWidget& main, PetDocument& doc, UserDialogs& dialogs, int slot,
                 std::function<void()> giveBack);
    // Centres, shows, and puts the focus on the grid.
    void load();

    PaintGrid* grid() const { return grid_; }
    const FrameData& frame() const { return grid_->frame(); }
    void undo();
    void redo();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void record(const FrameData& before);
    void wholeFrame(void (*action)(FrameData&));
    void showPreviews();
    void chooseUnderlay();
    void onOk();

    PetDocument& doc_;
    UserDialogs& dialogs_;
    int pet_;
    int slot_;
    FrameData opened_{}; // the frame as the painter opened it
    bool committing_ = false;
    PaintGrid* grid_ = nullptr;
    QLabel* preview1_ = nullptr;
    QLabel* preview2_ = nullptr;
    QComboBox* underlay_ = nullptr;
    QCheckBox* underlayMirrored_ = nullptr;
    FrameData strokeBefore_{};
    std::vector<FrameData> undo_;
    std::vector<FrameData> redo_;
};

} // namespace mokorin::ui
