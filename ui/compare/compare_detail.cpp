// The compare window's right side: the chosen pet's differing fields and its
// nine frames in pairs, the differing dots marked.
#include "ui/compare/compare_window.h"

#include "data/pet_compare.h"
#include "document/pet_document.h"
#include "frames/frame_layout.h"
#include "ui/compare/compare_model.h"
#include "ui/parameter_columns.h"
#include "ui/toolkit/crisp_dots.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace mokorin::ui {

namespace {

// takeValues() reads these two roles back as Qt::UserRole and Qt::UserRole + 1, so a change of
// number here has to be made there as well.
constexpr int ColumnRole = Qt::UserRole;     // the parameter column of a field row; -1 for a byte
constexpr int OffsetRole = Qt::UserRole + 1; // the byte of a byte row
// Pixels per dot at the icons' nominal size; framePair() divides by it to scale the border and the
// gap, which are given for this size.
constexpr int DotScale = 3;
constexpr int PairGap = 4;

// Two tints, so that a marked dot still shows whether it is black or white in its own file. The
// darker one is also the border of a differing pair.
const QColor DiffersBlack(0xC0, 0, 0);
const QColor DiffersWhite(0xFF, 0xB8, 0xB8);
const QColor Missing(0xD0, 0xD0, 0xD0);

// A pet missing on either side does not count as differing, so its pair gets no red border, no
// marked dots and no tooltip.
bool differs(const ImageBlock* here, const ImageBlock* there, int slot) {
    return here && there && frameDiffers(*here, *there, slot);
}

// One side of a frame pair: the dots, `dot` pixels square, those in
// `marked` tinted red.
void drawFrame(QPainter& painter, int left, int top, int dot, const ImageBlock* image, int slot,
               const FrameDots& marked) {
    // Without an image the whole square stays grey. The bits of `marked` run row by row: dot x =
    // 2, y = 1 is bit FrameSide + 2.
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            QColor colour = Missing;
            if (image) {
                const bool black = framePixel(*image, slot, x, y);
                if (marked.test(static_cast<std::size_t>(FrameSide * y + x))) {
                    colour = black ? DiffersBlack : DiffersWhite;
                } else {
                    colour = black ? Qt::black : Qt::white;
                }
            }
            painter.fillRect(left + x * dot, top + y * dot, dot, dot, colour);
        }
    }
}

// Frame `slot` of this file over the other's, in a red border when any of
// its bytes differ; `dot` pixels a dot, the border and the gap in step.
QImage framePair(const ImageBlock* here, const ImageBlock* there, int slot, int dot) {
    // At dot 3 the edge is 1 and the gap 4; at dot 6 they are 2 and 8. At dot 1 the edge's
    // division gives 0, and std::max keeps the border one pixel wide.
    const int edge = std::max(1, dot / DotScale);
    const int gap = std::max(1, PairGap * dot / DotScale);
    const int side = FrameSide * dot;
    QImage image(side + 2 * edge, 2 * side + gap + 2 * edge, QImage::Format_RGB32);
    // The whole image takes the border colour first; what is painted afterwards leaves just the
    // edge of it visible.
    image.fill(differs(here, there, slot) ? DiffersBlack : Missing);
    QPainter painter(&image);
    // differs() also vouches for both pointers, so they are dereferenced only when both pets
    // exist.
    const FrameDots marked =
        differs(here, there, slot) ? differingDots(*here, *there, slot) : FrameDots();
    painter.fillRect(edge, edge + side, side, gap, Missing); // between the two files
    drawFrame(painter, edge, edge, dot, here, slot, marked);
    drawFrame(painter, edge, edge + side + gap, dot, there, slot, marked);
    return image;
}

} // namespace

// Builds the right half for the splitter. updateActions(), connected at the end, also reads the
// pet list and the buttons made by buildPetSide(), so both halves must exist before a selection or
// a frame changes.
QWidget* CompareWindow::buildDetailSide() {
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    petTitle_ = new QLabel(side);
    petTitle_->setObjectName(QStringLiteral("petTitle"));
    layout->addWidget(petTitle_);

    fields_ = new QTreeWidget(side);
    fields_->setObjectName(QStringLiteral("fields"));
    fields_->setHeaderLabels(
        {QStringLiteral("項目"), QStringLiteral("こちら"), QStringLiteral("あちら")});
    fields_->setRootIsDecorated(false);
    fields_->setUniformRowHeights(true);
    // Several rows may be selected at once; takeValues() takes them together.
    fields_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fields_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    fields_->header()->setMinimumSectionSize(80);
    layout->addWidget(fields_, 1);
    takeValues_ = new QPushButton(QStringLiteral("この値を取り込む(&V)"), side);
    takeValues_->setObjectName(QStringLiteral("takeValues"));
    layout->addWidget(takeValues_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("こちら\n\nあちら"), side), 0, 0);
    frameGroup_ = new QButtonGroup(this);
    // At most one frame is checked. Until the first choice checkedId() is -1, which
    // updateActions() and takeFrame() test for.
    frameGroup_->setExclusive(true);
    for (int slot = 0; slot < FrameCount; ++slot) {
        auto* button = new QToolButton(side);
        button->setObjectName(QStringLiteral("frame%1").arg(slot));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setText(frameCaptionText(slot));
        // The slot is the button's id, so checkedId() is directly the frame number.
        frameGroup_->addButton(button, slot);
        // Column 0 holds the labels, so slot 0 sits in column 1; the empty column after the last
        // frame takes the spare width.
        grid->addWidget(button, 0, slot + 1);
        frames_[static_cast<std::size_t>(slot)] = button;
    }
    grid->setColumnStretch(FrameCount + 1, 1);
    layout->addLayout(grid);
    takeFrame_ = new QPushButton(QStringLiteral("このコマを取り込む(&F)"), side);
    takeFrame_->setObjectName(QStringLiteral("takeFrame"));
    layout->addWidget(takeFrame_);

    connect(fields_, &QTreeWidget::itemSelectionChanged, this, &CompareWindow::updateActions);
    connect(frameGroup_, &QButtonGroup::idToggled, this, &CompareWindow::updateActions);
    connect(takeValues_, &QPushButton::clicked, this, &CompareWindow::takeValues);
    connect(takeFrame_, &QPushButton::clicked, this, &CompareWindow::takeFrame);
    return side;
}

// Checking the button unchecks the previous one and runs updateActions() through idToggled. `slot`
// must be from 0 to FrameCount - 1, as it is not checked here.
void CompareWindow::chooseFrame(int slot) {
    frames_[static_cast<std::size_t>(slot)]->setChecked(true);
}

void CompareWindow::showPet() {
    // The list can get shorter when the document or the other file changes. With no pets at all
    // this gives 0, the state the next branch words.
    if (chosenPet_ > model_->pets()) {
        chosenPet_ = model_->pets();
    }
    if (chosenPet_ < 1) {
        petTitle_->setText(QStringLiteral("ペットがありません"));
    } else {
        QString title = QStringLiteral("ペット %1: %2")
                            .arg(chosenPet_)
                            .arg(matchText(model_->matchOf(chosenPet_)));
        // With 10 pets here and 13 there, pet 11 can be taken at once, while 12 and 13 get this
        // note until the pets before them are in.
        if (model_->matchOf(chosenPet_) == PetMatch::OnlyThere && !placeable(chosenPet_)) {
            title += QStringLiteral("（こちらのペットの総数 + 1 までしか取り込めません）");
        }
        petTitle_->setText(title);
    }
    showFields();
    showFrames();
    // Comes last because it reads the field selection that showFields() has just rebuilt.
    updateActions();
}

void CompareWindow::showFields() {
    // The rows chosen stay chosen while the pet stays.
    QList<QPair<int, int>> chosen;
    // The rows are made anew below, so a selected row is remembered by its pair of roles: (column,
    // -1) for a field, (-1, offset) for a byte. This must come before clear(), which deletes the
    // items.
    for (const QTreeWidgetItem* item : fields_->selectedItems()) {
        chosen.append({item->data(0, ColumnRole).toInt(), item->data(0, OffsetRole).toInt()});
    }
    fields_->clear();
    const int pet = chosenPet_;
    // A pet found in one file alone has no second block to set beside the first, so the list stays
    // empty for it.
    if (pet < 1 || model_->matchOf(pet) != PetMatch::Differs) {
        return;
    }
    // The tables are indexed by the pet number itself, unlike the model's matches, which start at
    // pet 1 in element 0.
    const ParamBlock& here = doc_.pets().PetParam[static_cast<std::size_t>(pet)];
    const ParamBlock& there = other_->PetParam[static_cast<std::size_t>(pet)];
    const auto& columns = parameterColumns();
    std::vector<const PetField*> shown;
    QList<QTreeWidgetItem*> rows;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ParamColumn& column = columns[i];
        // Equal fields are listed too: bytesNotShown() has to know all fields that have a column,
        // not just those that got a row.
        shown.push_back(column.field);
        const int a = readField(here, *column.field);
        const int b = readField(there, *column.field);
        if (a != b) {
            auto* item =
                new QTreeWidgetItem({column.caption, columnText(column, a), columnText(column, b)});
            item->setData(0, ColumnRole, static_cast<int>(i));
            item->setData(0, OffsetRole, -1);
            rows.append(item);
        }
    }
    for (const ByteChange& byte : bytesNotShown(here, there, shown)) {
        auto* item =
            new QTreeWidgetItem({QStringLiteral("バイト %1").arg(byte.offset),
                                 QString::number(byte.before), QString::number(byte.after)});
        item->setToolTip(0, QStringLiteral("名前のないバイト（どの項目にも表示されない値）"));
        item->setData(0, ColumnRole, -1);
        item->setData(0, OffsetRole, byte.offset);
        rows.append(item);
    }
    // The rows go into the tree before they are selected, because an item's selection belongs to
    // the view that holds it.
    fields_->addTopLevelItems(rows);
    for (QTreeWidgetItem* item : rows) {
        item->setSelected(chosen.contains(
            {item->data(0, ColumnRole).toInt(), item->data(0, OffsetRole).toInt()}));
    }
}

void CompareWindow::showFrames() {
    const int pet = chosenPet_;
    // Keeps a negative number from wrapping round in the cast; the row is used only when the pet
    // number is at least 1.
    const auto row = static_cast<std::size_t>(std::max(pet, 0));
    // Each side is tested against its own count, so a pet that one file lacks is drawn as one real
    // frame and one grey square.
    const ImageBlock* here =
        pet >= 1 && pet <= doc_.petCount() ? &doc_.pets().PetImage[row] : nullptr;
    const ImageBlock* there =
        pet >= 1 && pet <= other_->PetCount ? &other_->PetImage[row] : nullptr;
    for (int slot = 0; slot < FrameCount; ++slot) {
        QToolButton* button = frames_[static_cast<std::size_t>(slot)];
        // Drawn for the button's pixel ratio, whole pixels a dot, from copies
        // the icon keeps: the other file may be read again meanwhile.
        const std::optional<ImageBlock> a = here ? std::optional(*here) : std::nullopt;
        const std::optional<ImageBlock> b = there ? std::optional(*there) : std::nullopt;
        button->setIcon(crispIcon(
            [a, b, slot](int dot) {
                // These pointers lead into the lambda's own copies, so they hold for as long as
                // the icon can ask for a drawing.
                return framePair(a ? &*a : nullptr, b ? &*b : nullptr, slot, dot);
            },
            DotScale));
        // Drawn once more at the nominal scale just for its size; used at once, so the tables can
        // be read directly.
        button->setIconSize(framePair(here, there, slot, DotScale).size());
        button->setToolTip(differs(here, there, slot)
                               ? QStringLiteral("違うドットを赤で示しています")
                               : QString());
    }
}

// A pet can replace an existing one or be added right after the last, but not further on, where it
// would leave a gap in the numbers.
bool CompareWindow::placeable(int pet) const {
    return pet >= 1 && pet <= other_->PetCount && pet <= doc_.petCount() + 1;
}

void CompareWindow::updateActions() {
    const int pet = chosenPet_;
    // With no pet chosen, matchOf(0) would index before the first element, so Same stands in and
    // leaves the buttons for the chosen pet off.
    const PetMatch match = pet >= 1 ? model_->matchOf(pet) : PetMatch::Same;
    const bool differs = pet >= 1 && match == PetMatch::Differs;
    takeValues_->setEnabled(differs && !fields_->selectedItems().isEmpty());
    const int slot = frameGroup_->checkedId();
    // The order of the tests matters: `differs` and the slot are settled before the tables are
    // indexed with them.
    takeFrame_->setEnabled(differs && slot >= 0 &&
                           frameDiffers(doc_.pets().PetImage[static_cast<std::size_t>(pet)],
                                        other_->PetImage[static_cast<std::size_t>(pet)], slot));
    takePet_->setEnabled(pet >= 1 && (differs || (match == PetMatch::OnlyThere && placeable(pet))));
    bool any = false;
    // One pet worth taking is enough, as takeSelectedPets() skips the others. placeable() is not
    // asked: with 10 pets here, 12 is too far by itself but can follow 11 in the same step.
    for (const int p : selectedPets()) {
        const PetMatch m = model_->matchOf(p);
        any = any || m == PetMatch::Differs || m == PetMatch::OnlyThere;
    }
    takeSelected_->setEnabled(any);
}

} // namespace mokorin::ui
