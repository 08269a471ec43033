#pragma once
// A frame cell of the main window: a picture cell that also answers the
// keyboard (Enter or Space imports, as a click does; the Menu key and
// Shift+F10 open its menu), can be dragged onto another cell, and takes
// dropped picture files and frames.

#include "frames/frame_edit.h"
#include "ui/toolkit/picture_cell.h"

#include <functional>

class QMimeData;

namespace mokorin::ui {

// The clipboard and drag formats: a frame's 36 bytes, a pet's 324 image
// bytes, and "process id:slot" of a cell dragged inside this program.
inline const QString FrameMime = QStringLiteral("application/x-mokorin-frame");
inline const QString PetFramesMime = QStringLiteral("application/x-mokorin-pet-frames");
inline const QString CellMime = QStringLiteral("application/x-mokorin-cell");

class FrameCell : public PictureCell {
    Q_OBJECT
  public:
    FrameCell(int slot, QWidget* parent = nullptr);
    int slot() const { return slot_; }
    // What a drag from this cell carries.
    void setDragPayload(std::function<QMimeData*()> payload) { payload_ = std::move(payload); }

  signals:
    void menuRequested(QPoint globalPos);
    void fileDropped(const QString& path);
    // Another cell of this program was dropped here; with Ctrl the two swap.
    void cellDropped(int fromSlot, bool swap);
    // A frame from elsewhere (another copy of the program).
    void frameDropped(const QByteArray& frame);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int slot_;
    std::function<QMimeData*()> payload_;
    QPoint pressedAt_;
    bool pressed_ = false;
    bool dragged_ = false;
};

// The slot of a cell of this process carried by `mime`, or -1.
int draggedCellSlot(const QMimeData& mime);
// A local file named by `mime` (one URL), or an empty string.
QString droppedLocalFile(const QMimeData& mime);

} // namespace mokorin::ui
