#include "ui/frame_painter.h"

#include "document/pet_document.h"
#include "frames/frame_layout.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace mokorin::ui {

namespace {

constexpr int MinDot = 16;

} // namespace

// ---------------------------------------------------------------- PaintGrid

PaintGrid::PaintGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintGrid"));
    setMinimumSize(FrameSide * MinDot + 1, FrameSide * MinDot + 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PaintGrid::sizeHint() const {
    return {FrameSide * 24 + 1, FrameSide * 24 + 1};
}

void PaintGrid::setFrame(const FrameData& frame) {
    frame_ = frame;
    update();
    emit frameChanged();
}

void PaintGrid::setUnderlay(const std::optional<FrameData>& underlay) {
    underlay_ = underlay;
    update();
}

int PaintGrid::dotSize() const {
    return std::max(1, (std::min(width(), height()) - 1) / FrameSide);
}

QRect PaintGrid::dotRect(int x, int y) const {
    const int d = dotSize();
    const int left = (width() - d * FrameSide) / 2;
    const int top = (height() - d * FrameSide) / 2;
    return {left + x * d, top + y * d, d, d};
}

QPoint PaintGrid::dotAt(QPointF position) const {
    const int d = dotSize();
    const int left = (width() - d * FrameSide) / 2;
    const int top = (height() - d * FrameSide) / 2;
    // Outside the grid a stroke goes on along its edge.
    const auto clampDot = [](double v) {
        return std::clamp(static_cast<int>(std::floor(v)), 0, FrameSide - 1);
    };
    return {clampDot((position.x() - left) / d), clampDot((position.y() - top) / d)};
}

void PaintGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QColor faint(170, 190, 235);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            QColor c = Qt::white;
            if (frameDot(frame_, x, y)) {
                c = Qt::black;
            } else if (underlay_ && frameDot(*underlay_, x, y)) {
                c = faint;
            }
            p.fillRect(dotRect(x, y), c);
        }
    }
    p.setPen(QColor(200, 200, 200));
    const QRect all = dotRect(0, 0).united(dotRect(FrameSide - 1, FrameSide - 1));
    for (int i = 0; i <= FrameSide; ++i) {
        const int x = all.left() + i * dotSize();
        const int y = all.top() + i * dotSize();
        p.drawLine(x, all.top(), x, all.bottom() + 1);
        p.drawLine(all.left(), y, all.right() + 1, y);
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor(220, 40, 40), 2));
        p.drawRect(dotRect(cursor_.x(), cursor_.y()).adjusted(1, 1, -1, -1));
    }
}

void PaintGrid::mousePressEvent(QMouseEvent* event) {
    if (painting_ || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        return;
    }
    painting_ = true;
    black_ = event->button() == Qt::LeftButton;
    strokeBase_ = frame_;
    start_ = last_ = cursor_ = dotAt(event->position());
    emit strokeStarted(strokeBase_);
    if (tool_ == Tool::Fill) {
        floodFill(frame_, start_.x(), start_.y(), black_);
    } else {
        applyShape(start_);
    }
    update();
    emit frameChanged();
}

void PaintGrid::applyShape(QPoint to) {
    switch (tool_) {
    case Tool::Pen:
        // Every dot between two mouse positions, however far apart they are.
        drawLine(frame_, last_.x(), last_.y(), to.x(), to.y(), black_);
        break;
    case Tool::Line:
        frame_ = strokeBase_;
        drawLine(frame_, start_.x(), start_.y(), to.x(), to.y(), black_);
        break;
    case Tool::Rect:
    case Tool::FilledRect:
        frame_ = strokeBase_;
        drawRect(frame_, start_.x(), start_.y(), to.x(), to.y(), black_, tool_ == Tool::FilledRect);
        break;
    case Tool::Fill: break;
    }
    last_ = to;
}

void PaintGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!painting_ || tool_ == Tool::Fill) {
        return;
    }
    const QPoint dot = dotAt(event->position());
    if (dot == last_) {
        return;
    }
    applyShape(dot);
    cursor_ = dot;
    update();
    emit frameChanged();
}

void PaintGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!painting_ || event->button() != (black_ ? Qt::LeftButton : Qt::RightButton)) {
        return;
    }
    painting_ = false;
    emit strokeFinished();
}

void PaintGrid::keyPressEvent(QKeyEvent* event) {
    QPoint to = cursor_;
    switch (event->key()) {
    case Qt::Key_Left: to.rx() -= 1; break;
    case Qt::Key_Right: to.rx() += 1; break;
    case Qt::Key_Up: to.ry() -= 1; break;
    case Qt::Key_Down: to.ry() += 1; break;
    case Qt::Key_Space:
        if (!painting_) {
            emit strokeStarted(frame_);
            setFrameDot(frame_, cursor_.x(), cursor_.y(),
                        !frameDot(frame_, cursor_.x(), cursor_.y()));
            update();
            emit frameChanged();
            emit strokeFinished();
        }
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    cursor_ = QPoint(std::clamp(to.x(), 0, FrameSide - 1), std::clamp(to.y(), 0, FrameSide - 1));
    update();
}

// ------------------------------------------------------------- FramePainter

FramePainter::FramePainter(QWidget& main, PetDocument& doc, UserDialogs& dialogs, int slot,
                           std::function<void()> giveBack)
    : SecondaryWindow(main, std::move(giveBack)), doc_(doc), dialogs_(dialogs),
      pet_(doc.currentPet()), slot_(slot) {
    setObjectName(QStringLiteral("FramePainter"));
    setWindowTitle(
        QStringLiteral("ドット編集 - ペット %1 %2").arg(pet_).arg(frameCaptionText(slot)));
    setFont(japaneseFont());

    grid_ = new PaintGrid(this);
    grid_->setFrame(frameOf(doc_.pets().PetImage[static_cast<std::size_t>(pet_)], slot));
    opened_ = grid_->frame();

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

    auto* tools = new QButtonGroup(this);
    auto* toolRow = new QGridLayout;
    const std::pair<const char*, const char*> toolNames[] = {
        {"ToolPen", "ペン"},        {"ToolLine", "直線"},
        {"ToolRect", "四角"},       {"ToolFilledRect", "塗りつぶし四角"},
        {"ToolFill", "塗りつぶし"},
    };
    int i = 0;
    for (const auto& [name, text] : toolNames) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(text));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tools->addButton(b, i);
        toolRow->addWidget(b, i / 2, i % 2);
        ++i;
    }
    tools->button(0)->setChecked(true);
    connect(tools, &QButtonGroup::idClicked, this,
            [this](int id) { grid_->setTool(static_cast<PaintGrid::Tool>(id)); });
    side->addLayout(toolRow);

    auto* actions = new QGridLayout;
    struct Action {
        const char* name;
        const char* text;
        void (*apply)(FrameData&);
    };
    static constexpr Action Actions[] = {
        {"MirrorButton", "左右反転", mirrorLeftRight},
        {"FlipButton", "上下反転", flipTopBottom},
        {"ShiftLeftButton", "← ずらす", [](FrameData& f) { shiftFrame(f, -1, 0); }},
        {"ShiftRightButton", "→ ずらす", [](FrameData& f) { shiftFrame(f, 1, 0); }},
        {"ShiftUpButton", "↑ ずらす", [](FrameData& f) { shiftFrame(f, 0, -1); }},
        {"ShiftDownButton", "↓ ずらす", [](FrameData& f) { shiftFrame(f, 0, 1); }},
        {"InvertButton", "白黒反転", invertFrame},
        {"ClearButton", "消去", clearFrame},
    };
    i = 0;
    for (const Action& a : Actions) {
        auto* b = new QPushButton(QString::fromUtf8(a.text), this);
        b->setObjectName(QLatin1String(a.name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        const auto apply = a.apply;
        connect(b, &QPushButton::clicked, this, [this, apply] { wholeFrame(apply); });
        actions->addWidget(b, i / 2, i % 2);
        ++i;
    }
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

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(side);

    // A stroke is one step of the painter's own history.
    connect(grid_, &PaintGrid::strokeStarted, this,
            [this](const FrameData& before) { strokeBefore_ = before; });
    connect(grid_, &PaintGrid::strokeFinished, this, [this] { record(strokeBefore_); });
    connect(grid_, &PaintGrid::frameChanged, this, &FramePainter::showPreviews);

    const auto key = [this](QKeySequence seq, void (FramePainter::*run)()) {
        connect(new QShortcut(seq, this), &QShortcut::activated, this, run);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &FramePainter::undo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &FramePainter::redo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &FramePainter::redo);
    showPreviews();
}

void FramePainter::load() {
    resize(sizeHint());
    centreOnScreen(this);
    show();
    grid_->setFocus();
}

void FramePainter::record(const FrameData& before) {
    if (before != grid_->frame()) {
        undo_.push_back(before);
        redo_.clear();
    }
}

void FramePainter::wholeFrame(void (*action)(FrameData&)) {
    const FrameData before = grid_->frame();
    FrameData f = before;
    action(f);
    grid_->setFrame(f);
    record(before);
}

void FramePainter::undo() {
    if (!undo_.empty()) {
        redo_.push_back(grid_->frame());
        grid_->setFrame(undo_.back());
        undo_.pop_back();
    }
}

void FramePainter::redo() {
    if (!redo_.empty()) {
        undo_.push_back(grid_->frame());
        grid_->setFrame(redo_.back());
        redo_.pop_back();
    }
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
    FrameData under = frameOf(doc_.pets().PetImage[static_cast<std::size_t>(pet_)], chosen);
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

void FramePainter::closeEvent(QCloseEvent* event) {
    if (mayClose(this) && !committing_ && grid_->frame() != opened_ &&
        !dialogs_.askDiscardDrawing(this)) {
        event->ignore();
        return;
    }
    SecondaryWindow::closeEvent(event);
}

void FramePainter::onOk() {
    FrameData frame = grid_->frame();
    stampHeader(frame);
    committing_ = true;
    close(); // gives the main window back first
    doc_.setFrame(pet_, slot_, frame,
                  QStringLiteral("ドット編集（%1）").arg(frameCaptionText(slot_)));
}

} // namespace mokorin::ui
