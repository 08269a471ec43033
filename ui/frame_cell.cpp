/*
 * Turns keyboard, mouse and drag input on one cell into signals and leaves the acting on them to
 * whoever connects. A left press arms a drag, movement past the platform's drag distance runs it,
 * and the release then either goes on to the base class or is swallowed as the end of that drag. A
 * drag carries the process id and slot, by which the cell it lands on tells a neighbour from a
 * frame or file brought from elsewhere. Entering and dropping read the data through the same two
 * helpers.
 */
#include "ui/frame_cell.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace mokorin::ui {

// Data without this format splits into one empty part and so gives -1. With nine slots, "4711:3"
// gives 3 inside process 4711 and -1 in any other, and "4711:9" is out of range.
int draggedCellSlot(const QMimeData& mime) {
    const QList<QByteArray> parts = mime.data(CellMime).split(':');
    if (parts.size() != 2 || parts[0].toLongLong() != QCoreApplication::applicationPid()) {
        return -1;
    }
    bool ok = false;
    const int slot = parts[1].toInt(&ok);
    return ok && slot >= 0 && slot < FrameCount ? slot : -1;
}

QString droppedLocalFile(const QMimeData& mime) {
    const QList<QUrl> urls = mime.urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

FrameCell::FrameCell(int slot, QWidget* parent) : PictureCell(parent), slot_(slot) {
    // Reached with Tab only: a click imports, and must not move the focus.
    setFocusPolicy(Qt::TabFocus);
    setAcceptDrops(true);
}

void FrameCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the number pad arrives with KeypadModifier set. With Ctrl, Alt or Shift the key
        // goes to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            emit clicked();
            return;
        }
        break;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier) {
            emit menuRequested(mapToGlobal(rect().center()));
            return;
        }
        break;
    default: break;
    }
    PictureCell::keyPressEvent(event);
}

void FrameCell::contextMenuEvent(QContextMenuEvent* event) {
    // The right button and the Menu key alike.
    emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(rect().center()));
}

void FrameCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        dragged_ = false;
        pressedAt_ = event->position().toPoint();
    }
    PictureCell::mousePressEvent(event);
}

void FrameCell::mouseMoveEvent(QMouseEvent* event) {
    // An empty payload_ tests false, so a cell given no payload starts no drag. dragged_ keeps one
    // press from starting a second.
    if (!pressed_ || dragged_ || !payload_ ||
        (event->position().toPoint() - pressedAt_).manhattanLength() <
            QApplication::startDragDistance()) {
        return;
    }
    dragged_ = true; // the release that ends a drag is no click
    auto* drag = new QDrag(this);
    // The function must return a new, non-null object each time: it is written to at once, and
    // setMimeData hands its ownership to the drag.
    QMimeData* mime = payload_();
    mime->setData(CellMime, QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                                QByteArray::number(slot_));
    drag->setMimeData(mime);
    if (!picture().isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture()).scaled(size()));
    }
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void FrameCell::mouseReleaseEvent(QMouseEvent* event) {
    // Copied first, because both flags are reset for the next press whichever way this returns.
    const bool wasDrag = dragged_;
    pressed_ = false;
    dragged_ = false;
    if (wasDrag) {
        event->accept();
        return;
    }
    PictureCell::mouseReleaseEvent(event);
}

void FrameCell::dragEnterEvent(QDragEnterEvent* event) {
    if (!isEnabled()) {
        return; // a window of its own is open
    }
    const QMimeData* mime = event->mimeData();
    const int from = draggedCellSlot(*mime);
    if ((from >= 0 && from != slot_) || (from < 0 && mime->data(FrameMime).size() == FrameBytes) ||
        !droppedLocalFile(*mime).isEmpty()) {
        event->acceptProposedAction();
    }
}

void FrameCell::dropEvent(QDropEvent* event) {
    if (!isEnabled()) {
        return;
    }
    const QMimeData* mime = event->mimeData();
    const int from = draggedCellSlot(*mime);
    // A cell of this process wins over the frame and file formats its drag may also carry. Dropped
    // on itself it emits nothing.
    if (from >= 0) {
        if (from != slot_) {
            emit cellDropped(from, event->modifiers().testFlag(Qt::ControlModifier));
        }
    } else if (const QByteArray frame = mime->data(FrameMime); frame.size() == FrameBytes) {
        emit frameDropped(frame);
    } else if (const QString file = droppedLocalFile(*mime); !file.isEmpty()) {
        emit fileDropped(file);
    } else {
        return;
    }
    event->acceptProposedAction();
}

void FrameCell::paintEvent(QPaintEvent* event) {
    PictureCell::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace mokorin::ui
