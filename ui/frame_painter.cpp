#include "ui/frame_painter.h"

#include "document/pet_document.h"
#include "frames/anim_phases.h"
#include "frames/frame_layout.h"
#include "frames/frame_selection.h"
#include "io/text_view.h"
#include "ui/clipboard_picture.h"
#include "ui/toolkit/clipboard_reader.h"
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
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

namespace mokorin::ui {

namespace {

constexpr int MinZoom = 4;
constexpr int MaxZoom = 64;

QString toolHint(PaintGrid::Tool tool) {
    switch (tool) {
    case PaintGrid::Tool::Pen: return QStringLiteral("ペン: ドラッグで描きます");
    case PaintGrid::Tool::Line: return QStringLiteral("直線: 始点から終点までドラッグします");
    case PaintGrid::Tool::Rect: return QStringLiteral("四角: 角から角までドラッグします");
    case PaintGrid::Tool::FilledRect:
        return QStringLiteral("塗りつぶし四角: 角から角までドラッグします");
    case PaintGrid::Tool::Fill: return QStringLiteral("塗りつぶし: つながった同じ色を塗ります");
    case PaintGrid::Tool::Select:
        return QStringLiteral("選択: 範囲をドラッグ、中をドラッグか矢印キーで移動、Delete で消去");
    }
    return {};
}

// A step of the painter's history: one slot's frame as it was before (or,
// once undone, after) the step. Pushed after the drawing is on the grid.
class PaintStep : public QUndoCommand {
  public:
    using Swap = std::function<void(int slot, FrameData& held)>;
    PaintStep(int slot, const FrameData& held, Swap swap)
        : slot_(slot), held_(held), swap_(std::move(swap)) {}
    void undo() override { swap_(slot_, held_); }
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

    // The nine frames, to switch the one drawn.
    auto* strip = new QGridLayout;
    auto* stripGroup = new QButtonGroup(this);
    for (int s = 0; s < FrameCount; ++s) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Strip(%1)").arg(s));
        b->setText(frameCaptionText(s));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolTip(
            QStringLiteral("%1 を描く（PageUp / PageDown で前後のコマ）").arg(frameCaptionText(s)));
        stripGroup->addButton(b, s);
        strip->addWidget(b, s / 3, s % 3);
        strip_[static_cast<std::size_t>(s)] = b;
    }
    // Every button as wide as the widest caption's, so the columns match.
    int stripWidth = 0;
    for (const QToolButton* b : strip_) {
        stripWidth = std::max(stripWidth, b->sizeHint().width());
    }
    for (QToolButton* b : strip_) {
        b->setFixedWidth(stripWidth);
    }
    connect(stripGroup, &QButtonGroup::idClicked, this, &FramePainter::switchTo);

    // The six animations of the preview, as drawn, once a second.
    auto* live = new QGridLayout;
    live->setHorizontalSpacing(4);
    for (int c = 0; c < PreviewCells; ++c) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("LivePreview(%1)").arg(c));
        picture->setFixedSize(34, 34);
        picture->setAlignment(Qt::AlignCenter);
        live_[static_cast<std::size_t>(c)] = picture;
        auto* caption = new QLabel(fromView(PreviewCaption[static_cast<std::size_t>(c)]), this);
        caption->setAlignment(Qt::AlignCenter);
        live->addWidget(picture, 0, c, Qt::AlignCenter);
        live->addWidget(caption, 1, c, Qt::AlignCenter);
    }
    animation_ = new QTimer(this);
    animation_->setInterval(1000);
    connect(animation_, &QTimer::timeout, this, &FramePainter::nextPreviewPhase);

    auto* side = new QVBoxLayout;
    auto* previews = new QHBoxLayout;
    preview1_ = new QLabel(this);
    preview1_->setObjectName(QStringLiteral("Preview1"));
    preview2_ = new QLabel(this);
    preview2_->setObjectName(QStringLiteral("Preview2"));
    previews->addWidget(preview1_, 0, Qt::AlignBottom);
    previews->addWidget(preview2_, 0, Qt::AlignBottom);
    previews->addStretch();
    side->addLayout(previews);

    tools_ = new QButtonGroup(this);
    auto* toolRow = new QGridLayout;
    struct ToolName {
        const char* name;
        const char* text;
        const char* key;
    };
    static constexpr ToolName toolNames[] = {
        {"ToolPen", "ペン", "B"},        {"ToolLine", "直線", "L"},
        {"ToolRect", "四角", "R"},       {"ToolFilledRect", "塗りつぶし四角", nullptr},
        {"ToolFill", "塗りつぶし", "F"}, {"ToolSelect", "選択", "S"},
    };
    int i = 0;
    for (const ToolName& t : toolNames) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(t.name));
        b->setText(QString::fromUtf8(t.text));
        b->setToolTip(t.key ? QStringLiteral("%1 (%2)").arg(b->text(), QLatin1String(t.key))
                            : b->text());
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tools_->addButton(b, i);
        toolRow->addWidget(b, i / 2, i % 2);
        if (t.key) {
            const auto tool = static_cast<PaintGrid::Tool>(i);
            connect(new QShortcut(QKeySequence(QLatin1String(t.key)), this), &QShortcut::activated,
                    this, [this, tool] { chooseTool(tool); });
        }
        ++i;
    }
    tools_->button(0)->setChecked(true);
    connect(tools_, &QButtonGroup::idClicked, this,
            [this](int id) { chooseTool(static_cast<PaintGrid::Tool>(id)); });
    side->addLayout(toolRow);

    auto* actions = new QGridLayout;
    struct Action {
        const char* name;
        const char* text;
        void (*apply)(FrameData&);
        std::optional<DotsEdit> onSelection; // what it does to a selection
    };
    static constexpr Action Actions[] = {
        {"MirrorButton", "左右反転", mirrorLeftRight, DotsEdit::Mirror},
        {"FlipButton", "上下反転", flipTopBottom, DotsEdit::Flip},
        {"ShiftLeftButton", "← ずらす", [](FrameData& f) { shiftFrame(f, -1, 0); }, std::nullopt},
        {"ShiftRightButton", "→ ずらす", [](FrameData& f) { shiftFrame(f, 1, 0); }, std::nullopt},
        {"ShiftUpButton", "↑ ずらす", [](FrameData& f) { shiftFrame(f, 0, -1); }, std::nullopt},
        {"ShiftDownButton", "↓ ずらす", [](FrameData& f) { shiftFrame(f, 0, 1); }, std::nullopt},
        {"InvertButton", "白黒反転", invertFrame, DotsEdit::Invert},
        {"ClearButton", "消去", clearFrame, DotsEdit::Clear},
    };
    i = 0;
    for (const Action& a : Actions) {
        auto* b = new QPushButton(QString::fromUtf8(a.text), this);
        b->setObjectName(QLatin1String(a.name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        const auto apply = a.apply;
        const std::optional<DotsEdit> onSelection = a.onSelection;
        // With a selection, mirroring, flipping, inverting and clearing keep to it.
        connect(b, &QPushButton::clicked, this, [this, apply, onSelection] {
            const QRect selected = grid_->selection();
            if (!onSelection || selected.isEmpty()) {
                wholeFrame(apply);
                return;
            }
            const FrameData before = grid_->frame();
            FrameData f = before;
            editDots(f, selected, *onSelection);
            grid_->setFrame(f);
            record(before);
        });
        actions->addWidget(b, i / 2, i % 2);
        ++i;
    }
    findChild<QPushButton*>(QStringLiteral("InvertButton"))
        ->setToolTip(QStringLiteral("白黒反転 (I)"));
    side->addLayout(actions);

    side->addWidget(new QLabel(QStringLiteral("下絵"), this));
    underlay_ = new QComboBox(this);
    underlay_->setObjectName(QStringLiteral("Underlay"));
    underlay_->addItem(QStringLiteral("なし"));
    for (int s = 0; s < FrameCount; ++s) {
        underlay_->addItem(frameCaptionText(s));
    }
    underlayMirrored_ = new QCheckBox(QStringLiteral("下絵を左右反転"), this);
    underlayMirrored_->setObjectName(QStringLiteral("UnderlayMirrored"));
    side->addWidget(underlay_);
    side->addWidget(underlayMirrored_);
    connect(underlay_, &QComboBox::currentIndexChanged, this, &FramePainter::chooseUnderlay);
    connect(underlayMirrored_, &QCheckBox::toggled, this, &FramePainter::chooseUnderlay);
    side->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(ok, &QPushButton::clicked, this, &FramePainter::onOk);
    connect(cancel, &QPushButton::clicked, this, &FramePainter::close);
    side->addLayout(buttons);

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

    // A stroke is one step of the painter's own history.
    connect(grid_, &PaintGrid::strokeStarted, this,
            [this](const FrameData& before) { strokeBefore_ = before; });
    connect(grid_, &PaintGrid::strokeFinished, this, [this] { record(strokeBefore_); });
    connect(grid_, &PaintGrid::frameChanged, this, &FramePainter::drawingChanged);
    connect(grid_, &PaintGrid::hovered, this, &FramePainter::showStatus);
    connect(grid_, &PaintGrid::zoomRequested, this, &FramePainter::zoomBy);
    connect(grid_, &PaintGrid::dotSizeChanged, this, [this] { showStatus(statusDot_); });

    const auto key = [this](QKeySequence seq, auto run) {
        connect(new QShortcut(seq, this), &QShortcut::activated, this, run);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &FramePainter::undo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &FramePainter::redo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &FramePainter::redo);
    key(QKeySequence(Qt::Key_PageUp), [this] { switchTo(std::max(0, slot_ - 1)); });
    key(QKeySequence(Qt::Key_PageDown), [this] { switchTo(std::min(FrameCount - 1, slot_ + 1)); });
    key(QKeySequence::Copy, &FramePainter::copySelection);
    key(QKeySequence::Cut, &FramePainter::cutSelection);
    key(QKeySequence::Paste, &FramePainter::paste);
    key(QKeySequence(Qt::Key_Delete), &FramePainter::clearSelection);
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoomBy(1, grid_->rect().center()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(1, grid_->rect().center()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomBy(-1, grid_->rect().center()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), &FramePainter::zoomToFit);
    key(QKeySequence(Qt::Key_G), [this] { grid_->setGridLines(!grid_->gridLines()); });
    key(QKeySequence(Qt::Key_X), [this] {
        grid_->swapColours();
        showStatus(QPoint(-1, -1));
    });
    key(QKeySequence(Qt::Key_I),
        [this] { findChild<QPushButton*>(QStringLiteral("InvertButton"))->click(); });

    updateTitle();
    showStrip(slot_);
    for (int s = 0; s < FrameCount; ++s) {
        showStrip(s);
    }
    strip_[static_cast<std::size_t>(slot_)]->setChecked(true);
    drawingChanged();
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

FrameData FramePainter::frameAt(int slot) const {
    return slot == slot_ ? grid_->frame() : frames_[static_cast<std::size_t>(slot)];
}

void FramePainter::switchTo(int slot) {
    if (slot < 0 || slot >= FrameCount || slot == slot_) {
        strip_[static_cast<std::size_t>(slot_)]->setChecked(true);
        return;
    }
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

void FramePainter::chooseTool(PaintGrid::Tool tool) {
    grid_->setTool(tool);
    tools_->button(static_cast<int>(tool))->setChecked(true);
    if (tool != PaintGrid::Tool::Select) {
        grid_->setSelection({});
    }
    showStatus(QPoint(-1, -1));
}

void FramePainter::showStatus(QPoint dot) {
    statusDot_ = dot;
    const QString where = dot.x() >= 0 ? QStringLiteral("(%1, %2)").arg(dot.x()).arg(dot.y())
                                       : QStringLiteral("(-, -)");
    const QString colours = grid_->blackOnLeft() ? QStringLiteral("左ボタン 黒・右ボタン 白")
                                                 : QStringLiteral("左ボタン 白・右ボタン 黒");
    status_->setText(QStringLiteral("%1　%2　%3　倍率 %4")
                         .arg(where, toolHint(grid_->tool()), colours)
                         .arg(grid_->dotSize()));
}

void FramePainter::record(const FrameData& before) {
    if (before != grid_->frame()) {
        history_->push(new PaintStep(slot_, before,
                                     [this](int slot, FrameData& held) { swapFrame(slot, held); }));
    }
}

void FramePainter::swapFrame(int slot, FrameData& held) {
    switchTo(slot);
    const FrameData shown = grid_->frame();
    grid_->setFrame(held);
    held = shown;
}

void FramePainter::wholeFrame(void (*action)(FrameData&)) {
    const FrameData before = grid_->frame();
    FrameData f = before;
    action(f);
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

void FramePainter::cutSelection() {
    copySelection();
    clearSelection();
}

void FramePainter::clearSelection() {
    if (grid_->selection().isEmpty()) {
        return;
    }
    const FrameData before = grid_->frame();
    FrameData f = before;
    fillDots(f, grid_->selection(), false);
    grid_->setFrame(f);
    record(before);
}

void FramePainter::paste() {
    readClipboard(this, {QStringLiteral("image/png"), QStringLiteral("image/*")},
                  [this](const QMimeData* mime, const QString& whyNot) {
                      if (!mime) {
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
                      pastePicture(picture.image);
                  });
}

void FramePainter::pastePicture(const QImage& picture) {
    const DotBlock block = darkDots(picture);
    const QPoint at = grid_->selection().isEmpty() ? QPoint(0, 0) : grid_->selection().topLeft();
    const FrameData before = grid_->frame();
    FrameData f = before;
    pasteDots(f, block, at);
    chooseTool(PaintGrid::Tool::Select);
    grid_->setFrame(f);
    grid_->setSelection(QRect(at, block.size));
    record(before);
}

void FramePainter::zoomBy(int steps, QPointF at) {
    const int old = grid_->dotSize();
    int next = old;
    for (int i = 0; i < std::abs(steps); ++i) {
        next = steps > 0 ? next * 2 : next / 2;
    }
    next = std::clamp(next, MinZoom, MaxZoom);
    if (next == old && grid_->zoom() > 0) {
        return;
    }
    // The dot under `at` stays where it is on the screen.
    const QPointF origin = grid_->dotRect(0, 0).topLeft();
    const QPointF dot = (at - origin) / old;
    const QPoint onScreen = grid_->mapTo(scroll_->viewport(), at.toPoint());
    grid_->setZoom(next);
    scroll_->widget()->adjustSize();
    QCoreApplication::sendPostedEvents(scroll_, QEvent::LayoutRequest);
    const QPointF after = QPointF(grid_->dotRect(0, 0).topLeft()) + dot * next;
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
                QPixmap::fromImage(frameImage(grid_->frame(), 2)));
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
            QPixmap::fromImage(frameImage(frameAt(shown), 2)));
    }
}

void FramePainter::showStrip(int slot) {
    strip_[static_cast<std::size_t>(slot)]->setIcon(
        QPixmap::fromImage(frameImage(frameAt(slot), 2)));
}

void FramePainter::showPreviews() {
    preview1_->setPixmap(QPixmap::fromImage(frameImage(grid_->frame(), 1)));
    preview2_->setPixmap(QPixmap::fromImage(frameImage(grid_->frame(), 2)));
}

void FramePainter::chooseUnderlay() {
    const int chosen = underlay_->currentIndex() - 1;
    if (chosen < 0) {
        grid_->setUnderlay(std::nullopt);
        return;
    }
    // The underlay as drawn so far, not as the pet holds it.
    FrameData under = frameAt(chosen);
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

bool FramePainter::changed() const {
    for (int s = 0; s < FrameCount; ++s) {
        if (frameAt(s) != opened_[static_cast<std::size_t>(s)]) {
            return true;
        }
    }
    return false;
}

void FramePainter::closeEvent(QCloseEvent* event) {
    if (mayClose(this) && !committing_ && changed() && !dialogs_.askDiscardDrawing(this)) {
        event->ignore();
        return;
    }
    SecondaryWindow::closeEvent(event);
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
    committing_ = true;
    close(); // gives the main window back first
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
