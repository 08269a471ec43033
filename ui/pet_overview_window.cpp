/*
 * Shows the document's pets as a scrolling grid of small pictures with their numbers, to be
 * filtered, searched, animated and picked from. The window owns the controls and turns each choice
 * into a call on the tile widget, which keeps the list of shown pets, each pet's place in it and a
 * cache of decoded pictures. Document signals drive the repainting: a reshaped table lays
 * everything out again, while a smaller change repaints only the tiles it touches. Picking a tile
 * changes nothing here. It is passed on as a signal, and the highlight moves when the document
 * reports its new current pet.
 */
#include "ui/pet_overview_window.h"

#include "data/field_map.h"
#include "data/pet_check.h"
#include "data/pet_graph.h"
#include "document/pet_document.h"
#include "document/problem_model.h"
#include "frames/anim_phases.h"
#include "frames/frame_drawing.h"
#include "frames/frame_layout.h"
#include "ui/problem_mark.h"
#include "ui/toolkit/crisp_dots.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/single_view.h"
#include "ui/toolkit/window_rules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace mokorin::ui {

namespace {

// Margin on every side of a tile's picture. tileSize, markRect and paintEvent all build on it, so
// the drawn picture and the clickable tile agree.
constexpr int Gap = 6;
constexpr int NumberHeight = 16;
// The mark of a pet's problems sits at the right of its number, clear of
// the current tile's frame.
constexpr int MarkInset = 4;

// Fits the tiles' filter: a mask indexed by pet number, so entry 0 is unused and the entries above
// PetCount stay false.
std::vector<bool> petsWithProblems(const PetTable& t) {
    std::vector<bool> mask(static_cast<std::size_t>(MaxPet) + 1, false);
    for (int pet = 1; pet <= t.PetCount; ++pet) {
        mask[static_cast<std::size_t>(pet)] = hasProblem(t, pet);
    }
    return mask;
}

} // namespace

// ------------------------------------------------------------------ PetTiles

PetTiles::PetTiles(PetDocument& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), problems_(ProblemModel::of(doc)) {
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("PetTiles"));
    // Qt then skips erasing the background, so paintEvent has to fill the whole rectangle it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    current_ = doc_.currentPet();
    relayout();
    connect(&doc_, &PetDocument::changed, this, [this](const DocumentChange& change) {
        using C = DocumentChange;
        if (change.has(C::Table)) {
            // Read again before the early return below, because relayout does not touch current_.
            current_ = doc_.currentPet();
        }
        if (change.reshapes()) {
            // Relayout drops all the pictures and repaints the whole widget, so the finer steps
            // below would add nothing.
            relayout();
            return;
        }
        change.forEachSlot([&](int slot) { frameChanged(change.pet, slot); });
        if (change.has(C::Params)) {
            paramsChanged(change.pet);
        }
        if (change.has(C::CurrentPet)) {
            currentChanged(change.pet);
        }
    });
    connect(&problems_, &ProblemModel::changed, this, [this](const std::vector<int>& pets) {
        for (const int pet : pets) {
            // A pet the filter hides has an empty rectangle, for which update does nothing.
            update(tileRect(pet)); // the mark, and the number moving aside for it
        }
    });
}

QRectF PetTiles::markRect(int pet) const {
    const QRect r = tileRect(pet);
    if (!r.isValid()) {
        return {};
    }
    const qreal side = scale_ == 1 ? 8 : 10;
    const int frameBottom = r.top() + Gap + FrameSide * scale_;
    // QRect::right() is the last pixel inside the tile, hence the + 1: with a side of 10 the mark
    // starts at right - 13 and leaves exactly 4 pixels free beside it. Vertically it is centred in
    // the number's strip, then lowered by one pixel: (16 - 10) / 2 + 1 = 4 below the picture.
    return {r.right() - MarkInset - side + 1, frameBottom + (NumberHeight - side) / 2.0 + 1, side,
            side};
}

// Takes a frame slot or Animation. The tiles keep their size and places, so dropping the pictures
// and repainting is enough.
void PetTiles::setFrameChoice(int choice) {
    choice_ = choice;
    cache_.assign(cache_.size(), QImage());
    update();
}

void PetTiles::setScale(int scale) {
    scale_ = scale;
    cache_.assign(cache_.size(), QImage());
    relayout();
}

void PetTiles::setFilter(Filter filter) {
    filter_ = std::move(filter);
    relayout();
}

// Runs the filter afresh on the table as it is now. A pet beyond the end of the mask counts as
// filtered out, and without a filter every pet up to the count is kept, in ascending order.
std::vector<int> PetTiles::pets() const {
    const int count = doc_.petCount();
    const std::vector<bool> mask = filter_ ? filter_(doc_.pets()) : std::vector<bool>();
    std::vector<int> kept;
    for (int pet = 1; pet <= count; ++pet) {
        if (!filter_ ||
            (static_cast<std::size_t>(pet) < mask.size() && mask[static_cast<std::size_t>(pet)])) {
            kept.push_back(pet);
        }
    }
    return kept;
}

// For a filter whose answer depends on something other than its own replacement, such as the
// current pet: the same filter is run again.
void PetTiles::refilter() {
    relayout();
}

void PetTiles::nextAnimationPhase() {
    // The phase flips between 0 and 1 even when a fixed frame is shown, but only the animation has
    // to be redrawn for it.
    phase_ ^= 1;
    if (choice_ == Animation) {
        cache_.assign(cache_.size(), QImage());
        update();
    }
}

int PetTiles::slotShown() const {
    return choice_ == Animation ? AnimPhaseSlots[static_cast<std::size_t>(phase_)][0] : choice_;
}

QSize PetTiles::tileSize() const {
    return {FrameSide * scale_ + 2 * Gap, FrameSide * scale_ + NumberHeight + 2 * Gap};
}

int PetTiles::columns() const {
    // At least one column even when the widget is narrower than a tile, since the callers divide
    // by this.
    return std::max(1, width() / tileSize().width());
}

// Rebuilds both directions of the layout: shown_ gives the pet at a place, place_ the place of a
// pet, or -1 when it is hidden. They must change together, as tileRect reads one and petAt the
// other.
void PetTiles::relayout() {
    cache_.assign(static_cast<std::size_t>(MaxPet) + 1, QImage());
    place_.assign(static_cast<std::size_t>(MaxPet) + 1, -1);
    shown_ = pets();
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        place_[static_cast<std::size_t>(shown_[i])] = static_cast<int>(i);
    }
    // Rounds up so that a part-filled last row counts: 7 pets in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (static_cast<int>(shown_.size()) + columns() - 1) / columns();
    setMinimumHeight(std::max(1, rows) * tileSize().height());
    update();
}

void PetTiles::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change the number of columns and so the height. The places are indexes into
    // shown_, not coordinates, so they stay valid and the pictures can be kept.
    const int rows = (static_cast<int>(shown_.size()) + columns() - 1) / columns();
    setMinimumHeight(std::max(1, rows) * tileSize().height());
}

// An empty rectangle means the pet has no tile, being out of range or filtered out. Callers use
// this as their test for whether a pet is shown.
QRect PetTiles::tileRect(int pet) const {
    if (pet < 1 || pet > MaxPet || place_.empty() || place_[static_cast<std::size_t>(pet)] < 0) {
        return {};
    }
    const int i = place_[static_cast<std::size_t>(pet)];
    const QSize t = tileSize();
    return {(i % columns()) * t.width(), (i / columns()) * t.height(), t.width(), t.height()};
}

int PetTiles::petAt(QPoint at) const {
    const QSize t = tileSize();
    // The spare strip right of the last column belongs to no tile. Without this test a point there
    // would be counted as the first tile of the next row.
    if (at.x() < 0 || at.y() < 0 || at.x() >= columns() * t.width()) {
        return 0;
    }
    // With 5 columns, a point in row 1 and column 2 gives 1 * 5 + 2 = 7, the eighth pet shown.
    // Places after the last pet give 0.
    const auto i = static_cast<std::size_t>((at.y() / t.height()) * columns() + at.x() / t.width());
    return i < shown_.size() ? shown_[i] : 0;
}

// Decodes on first use, with a null image standing for one not decoded yet. The size comes from
// cacheDot_, so paintEvent must set that first, and the reference holds only until the cache is
// next reassigned.
const QImage& PetTiles::picture(int pet) {
    QImage& cached = cache_[static_cast<std::size_t>(pet)];
    if (cached.isNull()) {
        const ImageBlock& image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
        FrameData frame;
        std::copy_n(image.begin() + frameOffset(slotShown()), FrameBytes, frame.begin());
        cached = frameImage(frame, cacheDot_);
    }
    return cached;
}

void PetTiles::forget(int pet) {
    cache_[static_cast<std::size_t>(pet)] = QImage();
    update(tileRect(pet));
}

void PetTiles::frameChanged(int pet, int slot) {
    // A fixed choice shows one slot, so changes to others are ignored. The animation changes slots
    // with its phase, so there any slot's change drops the picture.
    if (slot == slotShown() || choice_ == Animation) {
        forget(pet);
    }
}

void PetTiles::paramsChanged(int /*pet*/) {
    // A filter may now keep other pets; the tiles themselves show no
    // parameter, so nothing else is repainted.
    if (filter_ && pets() != shown_) {
        // Only when the list really differs, because laying out again throws away every decoded
        // picture.
        relayout();
    }
}

void PetTiles::currentChanged(int pet) {
    // The old tile is repainted as well, to remove its highlight.
    update(tileRect(current_));
    current_ = pet;
    update(tileRect(current_));
}

void PetTiles::paintEvent(QPaintEvent* event) {
    painted_ += event->region();
    QPainter p(this);
    p.fillRect(event->rect(), palette().base());
    p.setFont(japaneseFont());
    // Whole device pixels per dot: at a ratio of 1.5 a frame of 2 logical
    // pixels a dot has 3 device pixels a dot, centred in its place.
    if (const int dot = deviceDot(scale_, p.device()->devicePixelRatio()); dot != cacheDot_) {
        cacheDot_ = dot;
        // The cached pictures were made for another dot size, after a change of scale or a move to
        // a screen with another pixel ratio.
        cache_.assign(cache_.size(), QImage());
    }
    const QSize t = tileSize();
    for (const int pet : shown_) {
        const QRect r = tileRect(pet);
        if (!r.intersects(event->rect())) {
            // Skipping before picture is called means that tiles scrolled out of sight are not
            // decoded.
            continue;
        }
        const QRect frame(r.left() + Gap, r.top() + Gap, FrameSide * scale_, FrameSide * scale_);
        p.setPen(palette().color(QPalette::Mid));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so this outline lies just outside the picture on all four sides.
        p.drawRect(frame.adjusted(-1, -1, 0, 0));
        // After the border, whose line is wider than a device pixel above a
        // ratio of 1 and would cover the picture's edge.
        p.fillRect(frame, Qt::white);
        drawDots(p, frame, picture(pet), 1);
        p.setPen(palette().color(QPalette::Text));
        const std::optional<Severity> worst = problems_.worstOf(pet);
        const QRectF mark = markRect(pet);
        // A marked tile's number moves aside for the mark.
        const int numberWidth = worst ? static_cast<int>(mark.left()) - r.left() : t.width();
        p.drawText(QRect(r.left(), frame.bottom() + 1, numberWidth, NumberHeight), Qt::AlignCenter,
                   QString::number(pet));
        if (worst) {
            paintProblemMark(p, mark, *worst);
        }
        if (pet == current_) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 3));
            // The inset keeps the three-pixel line inside the tile, so updating that one tile is
            // enough to draw or remove it.
            p.drawRect(r.adjusted(2, 2, -2, -2));
        }
        if (hasFocus() && pet == focusedPet()) {
            p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
            // Runs inside the highlight, so both can be seen on one tile. At the left, top and
            // right it falls on the picture's border, and must therefore be drawn after it.
            p.drawRect(r.adjusted(5, 5, -6, -6));
        }
    }
}

// The keyboard cursor if it is shown, else the current pet, else the first tile; 0 only when no
// pet is shown. focused_ is left alone when a filter hides its pet, so the cursor returns there
// once the pet is shown again.
int PetTiles::focusedPet() const {
    for (const int pet : {focused_, current_}) {
        if (pet > 0 && tileRect(pet).isValid()) {
            return pet;
        }
    }
    return shown_.empty() ? 0 : shown_.front();
}

void PetTiles::keyPressEvent(QKeyEvent* event) {
    const int pet = focusedPet();
    if (pet == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit petClicked(pet);
        return;
    }
    // Movement is by place in the filtered list, not by pet number.
    const auto at = std::find(shown_.begin(), shown_.end(), pet) - shown_.begin();
    qsizetype to = at;
    switch (event->key()) {
    case Qt::Key_Left: to -= 1; break;
    case Qt::Key_Right: to += 1; break;
    case Qt::Key_Up: to -= columns(); break;
    case Qt::Key_Down: to += columns(); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = static_cast<qsizetype>(shown_.size()) - 1; break;
    // Passed on so that the window gets the keys not used here, Esc among them.
    default: QWidget::keyPressEvent(event); return;
    }
    // Steps past either end stop at the first or last tile. With 5 columns and 9 pets, Up from
    // place 2 gives -3 and lands on 0, and Down from place 7 gives 12 and lands on 8.
    to = std::clamp<qsizetype>(to, 0, static_cast<qsizetype>(shown_.size()) - 1);
    update(tileRect(pet));
    focused_ = shown_[static_cast<std::size_t>(to)];
    const QRect r = tileRect(focused_);
    update(r);
    // The scroll area the tiles sit in keeps the cursor in sight.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // Half a tile of margin around the centre asks for exactly the whole tile.
            area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2, r.height() / 2);
            break;
        }
    }
}

void PetTiles::focusInEvent(QFocusEvent*) {
    update(tileRect(focusedPet()));
}

void PetTiles::focusOutEvent(QFocusEvent*) {
    update(tileRect(focusedPet()));
}

void PetTiles::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const int pet = petAt(event->position().toPoint()); pet > 0) {
            emit petClicked(pet);
        }
    }
}

QString PetTiles::tooltip(int pet) const {
    const PetTable& t = doc_.pets();
    const int ability = t.paramByte(pet, Field::Nouryoku);
    QStringList targets;
    for (int k = 0; k < ConditionCount; ++k) {
        // A target of 0 means no evolution and is left out, whereas the life stone list below
        // keeps its zeros so that each value stays in its slot's position.
        if (const int to = t.paramWord(pet, condField(k, Cond::ShinkaPet)); to != 0) {
            targets << QString::number(to);
        }
    }
    QStringList stones;
    for (int k = 0; k < LifeStoneSlots; ++k) {
        stones << QString::number(t.paramWord(pet, lsShinkaField(k)));
    }
    QString text =
        QStringLiteral(
            "ペット %1\n体重: %2\n能力: %3\n進化するﾍﾟｯﾄ番号: %4\nライフストーンで進化: %5")
            .arg(pet)
            .arg(t.paramByte(pet, Field::Weight))
            .arg(ability < NouryokuCount ? fromView(NouryokuText[static_cast<std::size_t>(ability)])
                                         : QString::number(ability))
            .arg(targets.isEmpty() ? QStringLiteral("なし") : targets.join(QStringLiteral("、")),
                 stones.join(QStringLiteral("、")));
    if (const std::vector<Problem>& problems = problems_.problemsOf(pet); !problems.empty()) {
        text += QStringLiteral("\n\n") + problemLines(t, problems);
    }
    return text;
}

bool PetTiles::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const int pet = petAt(help->pos()); pet > 0) {
            // Given the tile's rectangle, Qt hides the tip when the mouse leaves that tile, so the
            // next tile gets a tip of its own.
            QToolTip::showText(help->globalPos(), tooltip(pet), this, tileRect(pet));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

// --------------------------------------------------------- PetOverviewWindow

PetOverviewWindow* PetOverviewWindow::current() {
    return open_.data();
}

PetOverviewWindow* PetOverviewWindow::showSingle(PetDocument& doc, QWidget& main) {
    static QSize size(640, 480);
    return showSingleView(
        open_, &main, size, [&] { return new PetOverviewWindow(doc, main); },
        [&](PetOverviewWindow& shown) {
            // The tiles have their width once shown; the scroll area takes
            // their height from a posted layout request.
            QCoreApplication::sendPostedEvents(shown.scroll_, QEvent::LayoutRequest);
            // ensureVisible can scroll no further than the scroll bars' present range, so this
            // must follow the layout request above.
            shown.reveal(doc.currentPet());
        });
}

PetOverviewWindow::PetOverviewWindow(PetDocument& doc, QWidget& main)
    : QWidget(&main, Qt::Window), doc_(doc) {
    setObjectName(QStringLiteral("PetOverview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ペット一覧"));
    setFont(japaneseFont());

    frame_ = new QComboBox(this);
    frame_->setObjectName(QStringLiteral("FrameChoice"));
    for (const std::string_view caption : FrameCaption) {
        frame_->addItem(fromView(caption));
    }
    // Comes after the fixed frames, so an item's index is its slot number and the animation's is
    // FrameCount, which the handler below relies on.
    frame_->addItem(QStringLiteral("アニメ"));
    scale_ = new QComboBox(this);
    scale_->setObjectName(QStringLiteral("ScaleChoice"));
    scale_->addItems({QStringLiteral("2倍"), QStringLiteral("3倍")});
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("FilterChoice"));
    // The order matters: applyFilter and the handler of document changes go by these indexes.
    filter_->addItems({QStringLiteral("すべて"), QStringLiteral("問題のあるペット"),
                       QStringLiteral("今のペットに進化するペット")});
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Search"));
    search_->setPlaceholderText(QStringLiteral("ペット番号"));
    search_->setMaximumWidth(90);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("コマ"), this));
    bar->addWidget(frame_);
    bar->addWidget(scale_);
    bar->addWidget(new QLabel(QStringLiteral("表示"), this));
    bar->addWidget(filter_);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("検索"), this));
    bar->addWidget(search_);

    tiles_ = new PetTiles(doc_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(tiles_);
    // The tiles follow the viewport's width, which sets their columns, while their minimum height
    // makes the area scroll.
    scroll_->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    tiles_->setFocus(); // the arrows walk the tiles as soon as it opens

    animation_ = new QTimer(this);
    animation_->setInterval(1000);
    connect(animation_, &QTimer::timeout, tiles_, &PetTiles::nextAnimationPhase);
    // Connected after the boxes are filled, since adding the first item already changes the
    // current index and would run these handlers early.
    connect(frame_, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool animated = i == FrameCount;
        tiles_->setFrameChoice(animated ? PetTiles::Animation : i);
        animated ? animation_->start() : animation_->stop();
    });
    connect(scale_, &QComboBox::currentIndexChanged, this,
            [this](int i) { tiles_->setScale(i == 0 ? 2 : 3); });
    connect(filter_, &QComboBox::currentIndexChanged, this, &PetOverviewWindow::applyFilter);
    connect(search_, &QLineEdit::textChanged, this, &PetOverviewWindow::search);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        const int pet = search_->text().toInt();
        // Text that is no number reads as 0 and is refused here. A pet the filter hides can still
        // be chosen by its number.
        if (pet >= 1 && pet <= doc_.petCount()) {
            emit petChosen(pet);
        }
    });
    connect(tiles_, &PetTiles::petClicked, this, &PetOverviewWindow::petChosen);
    connect(&doc_, &PetDocument::changed, this, [this](const DocumentChange& change) {
        // Of the three filters only this one depends on the current pet.
        if (change.has(DocumentChange::CurrentPet) && filter_->currentIndex() == 2) {
            tiles_->refilter();
        }
    });
}

void PetOverviewWindow::applyFilter() {
    switch (filter_->currentIndex()) {
    case 1: tiles_->setFilter(petsWithProblems); break;
    case 2:
        // Captures nothing and reads CurPet from the table it is given, so each new run follows
        // the current pet.
        tiles_->setFilter([](const PetTable& t) {
            std::vector<bool> mask(static_cast<std::size_t>(MaxPet) + 1, false);
            for (const int pet : evolvesInto(t, t.CurPet)) {
                mask[static_cast<std::size_t>(pet)] = true;
            }
            return mask;
        });
        break;
    default: tiles_->setFilter({}); break;
    }
}

void PetOverviewWindow::search(const QString& number) {
    // Runs at each keystroke and only scrolls. An empty or unreadable number becomes 0, which has
    // no tile, so the view stays where it is.
    reveal(number.toInt());
}

void PetOverviewWindow::reveal(int pet) {
    const QRect r = tiles_->tileRect(pet);
    if (!r.isEmpty()) {
        // Margins of a full tile around the centre keep half a tile of the surroundings in view
        // too, where there is room.
        scroll_->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
    }
}

void PetOverviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Empty when every pet is shown, even if a filter is set, and also when the filter keeps none.
// With 20 pets, 5 shown give those 5 and 20 shown give an empty list.
std::vector<int> PetOverviewWindow::filteredPets() const {
    const std::vector<int>& shown = tiles_->shownPets();
    if (static_cast<int>(shown.size()) == doc_.pets().PetCount) {
        return {};
    }
    return shown;
}

} // namespace mokorin::ui
