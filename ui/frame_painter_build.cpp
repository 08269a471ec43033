// The frame painter's controls, area by area: the strip of frames, the live
// preview, the tools, the whole-frame actions, the underlay, OK and Cancel,
// and the keys.

#include "ui/frame_painter.h"

#include "document/pet_document.h"
#include "frames/anim_phases.h"
#include "frames/frame_layout.h"
#include "frames/frame_selection.h"
#include "io/text_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace mokorin::ui {

QGridLayout* FramePainter::buildStrip() {
    // The nine frames, to switch the one drawn.
    auto* strip = new QGridLayout;
    // The group is exclusive by default, so one button at a time stays checked. The ids are the
    // slots, which lets idClicked feed switchTo directly.
    auto* stripGroup = new QButtonGroup(this);
    for (int s = 0; s < FrameCount; ++s) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Strip(%1)").arg(s));
        b->setText(frameCaptionText(s));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setCheckable(true);
        // A click on the strip leaves the keyboard focus where it was, usually on the grid; Tab
        // still reaches the buttons.
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolTip(
            QStringLiteral("%1 を描く（PageUp / PageDown で前後のコマ）").arg(frameCaptionText(s)));
        stripGroup->addButton(b, s);
        // Three to a row: slot 5 goes to row 1, column 2.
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
    // idClicked answers a user's click but not setChecked, so the check marks switchTo sets itself
    // do not call it again.
    connect(stripGroup, &QButtonGroup::idClicked, this, &FramePainter::switchTo);
    addStripCommands(strip);
    return strip;
}

QGridLayout* FramePainter::buildLivePreview() {
    // The six animations of the preview, as drawn, once a second.
    auto* live = new QGridLayout;
    live->setHorizontalSpacing(4);
    for (int c = 0; c < PreviewCells; ++c) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("LivePreview(%1)").arg(c));
        // A fixed size keeps the row from shifting when the pictures change.
        picture->setFixedSize(34, 34);
        picture->setAlignment(Qt::AlignCenter);
        live_[static_cast<std::size_t>(c)] = picture;
        auto* caption = new QLabel(fromView(PreviewCaption[static_cast<std::size_t>(c)]), this);
        caption->setAlignment(Qt::AlignCenter);
        live->addWidget(picture, 0, c, Qt::AlignCenter);
        live->addWidget(caption, 1, c, Qt::AlignCenter);
    }
    // Made but not started: load starts it once the window is shown, and an accepted close stops
    // it.
    animation_ = new QTimer(this);
    animation_->setInterval(1000);
    connect(animation_, &QTimer::timeout, this, &FramePainter::nextPreviewPhase);
    return live;
}

QVBoxLayout* FramePainter::buildSide() {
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
    addTools(side);
    addActions(side);
    addUnderlay(side);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {ok, cancel}) {
        // In a dialog a push button would otherwise answer an Enter pressed on another control,
        // and OK or Cancel could end the session unasked.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(ok, &QPushButton::clicked, this, &FramePainter::onOk);
    // Cancelling is a plain close, so closeEvent asks about unsaved drawing just as it does for
    // the close box and Esc.
    connect(cancel, &QPushButton::clicked, this, &FramePainter::close);
    side->addLayout(buttons);
    return side;
}

void FramePainter::addActions(QVBoxLayout* side) {
    auto* actions = new QGridLayout;
    // One row per button. `apply` changes the whole frame; `onSelection` is the matching edit for
    // a selected part, and a row without one works on the whole frame even while something is
    // selected.
    struct Action {
        const char* name;
        const char* text;
        // A plain function pointer takes both the named functions and the lambdas, which capture
        // nothing, and lets the table be constexpr.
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
    int i = 0;
    for (const Action& a : Actions) {
        auto* b = new QPushButton(QString::fromUtf8(a.text), this);
        b->setObjectName(QLatin1String(a.name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        const auto apply = a.apply;
        const std::optional<DotsEdit> onSelection = a.onSelection;
        // With a selection, mirroring, flipping, inverting and clearing keep to it.
        connect(b, &QPushButton::clicked, this, [this, apply, onSelection] {
            // Read at the click, not when the button is made, so the selection of that moment
            // decides.
            const QRect selected = grid_->selection();
            if (!onSelection || selected.isEmpty()) {
                edit(apply);
            } else {
                // Capturing by reference holds here because edit runs the function before it
                // returns. Either branch becomes one step of the undo history.
                edit([&](FrameData& f) { editDots(f, selected, *onSelection); });
            }
        });
        // Two to a row: the sixth button, with i at 5, goes to row 2, column 1.
        actions->addWidget(b, i / 2, i % 2);
        ++i;
    }
    findChild<QPushButton*>(QStringLiteral("InvertButton"))
        ->setToolTip(QStringLiteral("白黒反転 (I)"));
    side->addLayout(actions);
}

void FramePainter::addUnderlay(QVBoxLayout* side) {
    side->addWidget(new QLabel(QStringLiteral("下絵"), this));
    // The pet first: the frames offered are that pet's.
    underlayPet_ = new QComboBox(this);
    underlayPet_->setObjectName(QStringLiteral("UnderlayPet"));
    // Narrow like the frame choice beside it; the list opens wide enough.
    underlayPet_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    underlayPet_->setMinimumContentsLength(6);
    underlayPet_->setToolTip(
        QStringLiteral("下絵にするペット（はじめに進化元と進化先、続いてほかのペット）"));
    underlay_ = new QComboBox(this);
    underlay_->setObjectName(QStringLiteral("Underlay"));
    // This first entry shifts the frames by one, so slot s sits at index s + 1; chooseUnderlay
    // subtracts it again. Another entry ahead of the frames would break that count.
    underlay_->addItem(QStringLiteral("なし"));
    for (int s = 0; s < FrameCount; ++s) {
        underlay_->addItem(frameCaptionText(s));
    }
    underlayMirrored_ = new QCheckBox(QStringLiteral("下絵を左右反転"), this);
    underlayMirrored_->setObjectName(QStringLiteral("UnderlayMirrored"));
    underlayStrength_ = new QSlider(Qt::Horizontal, this);
    underlayStrength_->setObjectName(QStringLiteral("UnderlayStrength"));
    underlayStrength_->setRange(10, 100);
    underlayStrength_->setSingleStep(10);
    underlayStrength_->setPageStep(30);
    underlayStrength_->setValue(100);
    auto* choice = new QHBoxLayout;
    choice->addWidget(underlayPet_, 1);
    choice->addWidget(underlay_, 1);
    auto* strength = new QHBoxLayout;
    auto* strengthLabel = new QLabel(QStringLiteral("濃さ"), this);
    strengthLabel->setBuddy(underlayStrength_);
    strength->addWidget(strengthLabel);
    strength->addWidget(underlayStrength_, 1);
    side->addLayout(choice);
    side->addWidget(underlayMirrored_);
    side->addLayout(strength);
    // Filled before the connections below, because a combo box reports an index change when it
    // gets its first entry, and chooseUnderlay should not run for that.
    fillUnderlayPets();
    // The two lists and the check box share one slot: chooseUnderlay reads its choices from the
    // controls afresh, so it does not matter which of them changed. The strength goes straight to
    // the grid, as it does not alter the frame shown beneath.
    connect(underlayPet_, &QComboBox::currentIndexChanged, this, &FramePainter::chooseUnderlay);
    connect(underlay_, &QComboBox::currentIndexChanged, this, &FramePainter::chooseUnderlay);
    connect(underlayMirrored_, &QCheckBox::toggled, this, &FramePainter::chooseUnderlay);
    connect(underlayStrength_, &QSlider::valueChanged, this, [this](int percent) {
        grid_->setUnderlayStrength(percent);
        underlayStrength_->setToolTip(QStringLiteral("下絵の濃さ %1%").arg(percent));
    });
    // The slider got its value before the connection was made, so no signal has set the tooltip
    // yet.
    underlayStrength_->setToolTip(QStringLiteral("下絵の濃さ %1%").arg(underlayStrength_->value()));
    // With the painter as receiver the connection ends when the painter is destroyed, while the
    // document lives on.
    connect(&doc_, &PetDocument::changed, this, &FramePainter::followDocument);
    side->addStretch();
}

void FramePainter::connectGrid() {
    // A stroke is one step of the painter's own history.
    connect(grid_, &PaintGrid::strokeStarted, this,
            [this](const FrameData& before) { strokeBefore_ = before; });
    // The frame saved at the start of the stroke is compared with the grid at its end. However
    // many times frameChanged comes in between, the history gets one step at most, while the
    // previews and the draft follow each change.
    connect(grid_, &PaintGrid::strokeFinished, this, [this] { record(strokeBefore_); });
    connect(grid_, &PaintGrid::frameChanged, this, &FramePainter::drawingChanged);
    connect(grid_, &PaintGrid::hovered, this, &FramePainter::showStatus);
    connect(grid_, &PaintGrid::zoomRequested, this, &FramePainter::zoomBy);
    // Passes the dot already named, so that a new size renews the line without losing that dot;
    // QPoint(-1, -1) would name none.
    connect(grid_, &PaintGrid::dotSizeChanged, this, [this] { showStatus(statusDot_); });
}

void FramePainter::addKeys() {
    // Takes member functions and lambdas alike, with the painter as receiver. A QShortcut works
    // across its window by default, so these keys answer whichever control has the focus.
    const auto key = [this](QKeySequence seq, auto run) {
        connect(new QShortcut(seq, this), &QShortcut::activated, this, run);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &FramePainter::undo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &FramePainter::redo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &FramePainter::redo);
    // The ends do not wrap round. At slot 0 the result is 0 again, which switchTo treats as
    // already shown; at slot 8 PageDown likewise stays at 8.
    key(QKeySequence(Qt::Key_PageUp), [this] { switchTo(std::max(0, slot_ - 1)); });
    key(QKeySequence(Qt::Key_PageDown), [this] { switchTo(std::min(FrameCount - 1, slot_ + 1)); });
    key(QKeySequence::Copy, &FramePainter::copySelection);
    key(QKeySequence::Cut, &FramePainter::cutSelection);
    key(QKeySequence::Paste, &FramePainter::paste);
    key(QKeySequence(Qt::Key_Delete), &FramePainter::clearSelection);
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoomBy(1, grid_->rect().center()); });
    // On many keyboards plus is the shifted equals key, so Ctrl with the unshifted key zooms in as
    // well. The point passed is the middle of the grid widget in its own coordinates, as zoomBy
    // expects.
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(1, grid_->rect().center()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomBy(-1, grid_->rect().center()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), &FramePainter::zoomToFit);
    key(QKeySequence(Qt::Key_G), [this] { grid_->setGridLines(!grid_->gridLines()); });
    key(QKeySequence(Qt::Key_X), [this] {
        grid_->swapColours();
        showStatus(QPoint(-1, -1));
    });
    // Clicking the button rather than inverting directly keeps its handling of a selection, and a
    // disabled button ignores the key too.
    key(QKeySequence(Qt::Key_I),
        [this] { findChild<QPushButton*>(QStringLiteral("InvertButton"))->click(); });
}

} // namespace mokorin::ui
