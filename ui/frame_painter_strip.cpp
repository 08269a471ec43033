// The painter's strip as a place to move frames: a button dragged onto
// another copies its frame there (swaps the two with Shift), each button's
// menu copies, pastes and clears its frame, and one command mirrors 左向き
// into 右向き. Every change is one step of the painter's own undo.

#include "ui/frame_painter.h"

#include "frames/frame_selection.h"
#include "ui/clipboard_picture.h"
#include "ui/toolkit/clipboard_reader.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>

namespace mokorin::ui {

namespace {

// Ours only: a drag from another program, or another editor, is no slot.
const QString SlotMime = QStringLiteral("application/x-mokorin-painter-slot");

// The frames of several slots as they were before (or, once undone, after)
// the step. Pushing it puts the new frames in.
class StripStep : public QUndoCommand {
  public:
    using Held = std::vector<std::pair<int, FrameData>>;
    using Swap = std::function<void(Held& held)>;
    // Takes the new frames; QUndoStack::push() calls redo() at once, and that first swap puts them
    // in and leaves the old ones here.
    StripStep(Held next, Swap swap, const QString& name)
        : QUndoCommand(name), held_(std::move(next)), swap_(std::move(swap)) {}
    // The same call as redo(): a swap is its own inverse, so after each one held_ has the state to
    // go back to. This relies on the stack calling the two in turn.
    void undo() override { swap_(held_); }
    void redo() override { swap_(held_); }

  private:
    // A slot may stand here only once. With a slot listed twice, running the swaps again in the
    // same order would not bring back its first frame.
    Held held_;
    // Captures the painter, so a step can only be run while the painter is alive.
    Swap swap_;
};

// `to` with the dots of `from`; its header stays.
FrameData withDotsOf(FrameData to, const FrameData& from) {
    // `to` is a copy, so the block pasted at the origin changes nothing in the painter; the result
    // still has to go through changeSlots().
    pasteDots(to, copyDots(from, wholeFrameRect()), QPoint(0, 0));
    return to;
}

// The slot a drag of this painter carries, or -1.
int draggedSlot(const QMimeData& mime, const QByteArray& painter) {
    // painterId() has no ':' in it, so a good payload splits into exactly two parts. A drag
    // without this format gives empty data, one part, and is refused.
    const QList<QByteArray> parts = mime.data(SlotMime).split(':');
    if (parts.size() != 2 || parts[0] != painter) {
        return -1;
    }
    bool ok = false;
    const int slot = parts[1].toInt(&ok);
    // Callers index strip_ with the result, so text that is no number and numbers outside the
    // strip both become -1.
    return ok && slot >= 0 && slot < FrameCount ? slot : -1;
}

// Names this painter of this process, so that drops from any other are refused.
QByteArray painterId(const FramePainter* painter) {
    // The process id tells programs apart, the address tells painters of one program apart. With
    // process 4242, a painter at 0x7f10 and slot 3, the whole payload reads "4242/7f10:3".
    return QByteArray::number(QCoreApplication::applicationPid()) + '/' +
           QByteArray::number(reinterpret_cast<quintptr>(painter), 16);
}

} // namespace

// Needs the buttons of strip_ to exist already. Their events then come through eventFilter() to
// stripEvent().
void FramePainter::addStripCommands(QGridLayout* strip) {
    for (int s = 0; s < FrameCount; ++s) {
        QToolButton* b = strip_[static_cast<std::size_t>(s)];
        // Without this Qt offers the button no drags, and the filter would never see DragEnter or
        // Drop.
        b->setAcceptDrops(true);
        b->installEventFilter(this);
        // Added to the tip the button already has, so a second call would repeat the text.
        b->setToolTip(b->toolTip() +
                      QStringLiteral("\nほかのコマへドラッグでコピー、Shift を押したままドロップで"
                                     "入れ替え。右クリックでメニュー"));
    }
    auto* mirror = new QPushButton(QStringLiteral("左向きを反転して右向きへ"), this);
    mirror->setObjectName(QStringLiteral("MirrorLeftToRightButton"));
    mirror->setAutoDefault(false);
    // Reached by Tab but not focused by a click, so the keyboard focus stays where it was while
    // drawing.
    mirror->setFocusPolicy(Qt::TabFocus);
    mirror->setToolTip(QStringLiteral("%1 を左右反転して %2 に描きます")
                           .arg(frameCaptionText(6), frameCaptionText(8)));
    connect(mirror, &QPushButton::clicked, this, [this] {
        // Works on a copy of slot 6. Only the mirrored dots go to slot 8, which keeps its own
        // header, and slot 6 is left as it is.
        FrameData mirrored = frameAt(6);
        mirrorLeftRight(mirrored);
        changeSlots({{8, withDotsOf(frameAt(8), mirrored)}},
                    QStringLiteral("左向きを反転して右向きへ"));
    });
    // The division rounds up to the number of rows of three, which is the first free row below the
    // buttons: 10 frames would fill rows 0 to 3, and (10 + 2) / 3 gives row 4.
    strip->addWidget(mirror, (FrameCount + 2) / 3, 0, 1, 3);
}

// Copying, swapping, mirroring, pasting and clearing all end here with finished frames. One call
// makes one undo step however many slots it lists.
void FramePainter::changeSlots(std::vector<std::pair<int, FrameData>> next, const QString& name) {
    // Slots that would stay the same are dropped, so copying a frame onto its equal leaves no
    // empty step in the history.
    std::erase_if(next, [this](const auto& n) { return n.second == frameAt(n.first); });
    if (next.empty()) {
        return;
    }
    // Each slot is shown as it changes, the last one staying on the grid.
    history_->push(new StripStep(
        std::move(next),
        [this](StripStep::Held& held) {
            // Each held frame trades places with the painter's, which is what makes the same
            // function serve undo and redo.
            for (auto& [slot, frame] : held) {
                swapFrame(slot, frame);
            }
            // Once, after all slots are in: the underlay may show a frame of this very pet, and
            // that frame may be one just changed.
            chooseUnderlay();
        },
        name));
}

void FramePainter::dropOnStrip(int from, int to, bool swap) {
    if (from == to) {
        return;
    }
    if (swap) {
        // Both results are built from the frames as they are now, before changeSlots() touches
        // either, so the second does not pick up the first one's new dots.
        changeSlots({{from, withDotsOf(frameAt(from), frameAt(to))},
                     {to, withDotsOf(frameAt(to), frameAt(from))}},
                    QStringLiteral("コマの入れ替え"));
    } else {
        changeSlots({{to, withDotsOf(frameAt(to), frameAt(from))}}, QStringLiteral("コマのコピー"));
    }
}

QMimeData* FramePainter::stripMime(int slot) const {
    auto* mime = new QMimeData;
    // The form draggedSlot() takes apart; the two must be changed together.
    mime->setData(SlotMime, painterId(this) + ':' + QByteArray::number(slot));
    return mime;
}

void FramePainter::startStripDrag(int slot) {
    QToolButton* b = strip_[static_cast<std::size_t>(slot)];
    // Set before exec(), which runs its own event loop, so that a mouse move arriving meanwhile
    // cannot start a second drag.
    stripDragged_ = true;
    b->setDown(false); // its release goes to the drag
    auto* drag = new QDrag(b);
    drag->setMimeData(stripMime(slot));
    drag->setPixmap(b->icon().pixmap(b->iconSize()));
    // Returns only when the drag is over, so the drop on another button is handled inside this
    // call. Move is offered too because Shift usually asks for it; the result is not used, as
    // dropOnStrip() does the whole change.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // Moves start no drag until the next press. stripDragged_ stays set, so a release that still
    // reaches the button is swallowed.
    stripPressed_ = -1;
}

bool FramePainter::eventFilter(QObject* watched, QEvent* event) {
    for (int s = 0; s < FrameCount; ++s) {
        if (watched == strip_[static_cast<std::size_t>(s)]) {
            return stripEvent(s, event);
        }
    }
    return SecondaryWindow::eventFilter(watched, event);
}

// True means the event ends here, false lets the button handle it as usual.
bool FramePainter::stripEvent(int slot, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            stripPressed_ = slot;
            stripPressedAt_ = mouse->position().toPoint();
            stripDragged_ = false;
        }
        // Passed on, so the button still goes down and a plain click works.
        return false;
    }
    case QEvent::MouseMove: {
        // A small move is still a click, which switches to the slot.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both directions: with a start distance of 10, a move of 6 and
        // 4 starts the drag, one of 5 and 4 does not.
        if (stripPressed_ == slot && !stripDragged_ && mouse->buttons() & Qt::LeftButton &&
            (mouse->position().toPoint() - stripPressedAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
            startStripDrag(slot);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // Read before the reset. After a drag the release is kept from the button, which would
        // otherwise take it as a click and switch slots.
        const bool dragged = stripDragged_;
        stripPressed_ = -1;
        stripDragged_ = false;
        return dragged;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const int from = draggedSlot(*drag->mimeData(), painterId(this));
        if (from >= 0 && from != slot) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        // Also when refused, so that the button's own handling does not change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const int from = draggedSlot(*drop->mimeData(), painterId(this));
        if (from < 0 || from == slot) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Shift counts as it is at the drop, so the user can decide between copy and swap while
        // dragging.
        dropOnStrip(from, slot, drop->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    case QEvent::ContextMenu: {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        const QWidget* b = strip_[static_cast<std::size_t>(slot)];
        // The menu is a child of the painter and would otherwise stay until the painter goes.
        // exec() returns after the choice, so the chosen action has run before the menu is
        // deleted.
        const std::unique_ptr<QMenu> menu(stripMenu(slot));
        // A request from the keyboard has no useful mouse position, so the menu opens at the
        // middle of the button.
        menu->exec(request->reason() == QContextMenuEvent::Mouse
                       ? request->globalPos()
                       : b->mapToGlobal(b->rect().center()));
        return true;
    }
    default: return false;
    }
}

QMenu* FramePainter::stripMenu(int slot) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("StripMenu"));
    // Used only within this call, so it may capture by reference; the actions run later and
    // therefore take `slot` by value.
    const auto add = [&](const char* name, const char* text, auto&& run) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, run);
    };
    add("StripCopy", "コピー", [this, slot] {
        // Goes out as an ordinary picture, which other programs can paste as well.
        QGuiApplication::clipboard()->setImage(dotsPicture(frameAt(slot), wholeFrameRect()));
    });
    add("StripPaste", "貼り付け", [this, slot] { pasteIntoSlot(slot, false); });
    add("StripPasteMirrored", "左右反転して貼り付け", [this, slot] { pasteIntoSlot(slot, true); });
    add("StripClear", "消去", [this, slot] {
        FrameData cleared = frameAt(slot);
        clearFrame(cleared);
        changeSlots({{slot, cleared}}, QStringLiteral("消去"));
    });
    menu->addSeparator();
    add("StripToUnderlay", "このコマを下絵に", [this, slot] {
        // The pet is chosen before the frame. Frame entries are one ahead of the slots, so slot 0
        // is entry 1.
        underlayPet_->setCurrentIndex(underlayPet_->findData(pet_));
        underlay_->setCurrentIndex(slot + 1);
    });
    return menu;
}

void FramePainter::pasteIntoSlot(int slot, bool mirrored) {
    // The rest runs when the clipboard has been read, so the slot's frame is fetched inside, not
    // before.
    readClipboardPicture([this, slot, mirrored](const QImage& picture) {
        // The picture takes the whole slot, as a paste on a frame cell does.
        FrameData pasted = frameAt(slot);
        clearFrame(pasted);
        pasteDots(pasted, darkDots(picture), QPoint(0, 0));
        // Mirrored after pasting, so the whole frame is turned over: a picture narrower than the
        // frame ends up at the right edge instead of the left.
        if (mirrored) {
            mirrorLeftRight(pasted);
        }
        changeSlots({{slot, pasted}},
                    QString::fromUtf8(mirrored ? "左右反転して貼り付け" : "貼り付け"));
    });
}

// Calls `take` only with a picture that is not null; a failure is shown here, and callers need no
// error path.
void FramePainter::readClipboardPicture(std::function<void(const QImage&)> take) {
    readClipboard(this, {QStringLiteral("image/png"), QStringLiteral("image/*")},
                  [this, take = std::move(take)](const QMimeData* mime, const QString& whyNot) {
                      if (!mime) {
                          // No data and no reason given ends quietly, without a dialog.
                          if (!whyNot.isEmpty()) {
                              dialogs_.showError(this, nothingPasted(whyNot));
                          }
                          return;
                      }
                      const ClipboardPicture picture = clipboardPicture(*mime);
                      if (picture.image.isNull()) {
                          dialogs_.showError(this, nothingPasted(picture.whyNot));
                          return;
                      }
                      take(picture.image);
                  });
}

} // namespace mokorin::ui
