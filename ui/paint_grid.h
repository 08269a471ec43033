#pragma once
// The painter's zoomed 16 x 16 grid: strokes with the mouse and the
// keyboard on one frame, a selection, zoom and grid lines.

#include "frames/frame_edit.h"
#include "frames/paint_stroke.h"

#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace mokorin::ui {

// The zoomed 16 x 16 grid. Left button paints black, right button white
// (swapped by X); arrows move a cursor dot, or the selection when there is
// one, and Space toggles the dot. Shift held during a drag levels a line and
// squares a box or ellipse. With symmetry on, every stroke is mirrored about
// the axes, drawn over the grid and dragged by their handles in the margin.
class PaintGrid : public QWidget {
    Q_OBJECT
  public:
    enum class Tool { Pen, Line, Rect, FilledRect, Fill, Select, Ellipse, FilledEllipse };
    // The margin around the dots that holds the axes' handles.
    static constexpr int HandleBand = 10;

    explicit PaintGrid(QWidget* parent = nullptr);

    const FrameData& frame() const { return frame_; }
    // Replaces the frame (not a stroke: the painter records its own steps).
    void setFrame(const FrameData& frame);
    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    void setSymmetry(const Symmetry& symmetry);
    const Symmetry& symmetry() const { return options_.symmetry; }
    void setPattern(Pattern pattern);
    Pattern pattern() const { return options_.pattern; }
    // Whether the tool chosen draws through the pattern.
    bool toolTakesPattern() const;
    void setPixelPerfect(bool on);
    bool pixelPerfect() const { return options_.pixelPerfect; }
    // A faint picture under the dots; nullopt for none.
    void setUnderlay(const std::optional<FrameData>& underlay);
    const std::optional<FrameData>& underlay() const { return underlay_; }
    // How strongly the underlay shows, 0-100: its colour blended with white.
    void setUnderlayStrength(int percent);
    int underlayStrength() const { return underlayStrength_; }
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
    // Where dot (x, y) is, in this widget's logical pixels (rounded out).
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
    // An axis was dragged to a new place.
    void symmetryChanged(const mokorin::Symmetry& symmetry);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

  private:
    // All the dots, in this widget's logical pixels.
    QRect dotsRect() const;
    // Whole device pixels per dot, and dot (x, y) in device pixels.
    int deviceDot() const;
    QRect deviceDotRect(int x, int y) const;
    enum class Axis { None, Vertical, Horizontal };
    // The stroke so far drawn again from the frame as it was before it.
    void applyStroke();
    void holdShapes(bool held);
    // Where an axis lies across the widget, in pixels.
    int axisPosition(Axis axis) const;
    // The axis whose handle is at `position`, if it is shown.
    Axis handleAt(QPointF position) const;
    void dragAxis(QPointF position);
    void paintAxes(QPainter& p) const;
    void noteDotSize();
    void moveSelectionBy(QPoint by);

    FrameData frame_{};
    FrameData strokeBase_{};
    std::optional<FrameData> underlay_;
    StrokeOptions options_;
    std::vector<Dot> path_; // the pointer's dots since the button went down
    Axis draggedAxis_ = Axis::None;
    Tool tool_ = Tool::Pen;
    bool painting_ = false;
    bool black_ = true;
    bool blackFirst_ = true;
    bool movingSelection_ = false;
    bool gridLines_ = true;
    int zoom_ = 0;
    int underlayStrength_ = 100;
    QRect selection_;
    QRect selectionBase_; // where a moved selection started
    QPoint start_;
    QPoint last_;
    QPoint cursor_{0, 0};
    int shownDot_ = 0; // the dot size last announced
};

} // namespace mokorin::ui
