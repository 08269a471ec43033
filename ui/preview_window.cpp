/*
 * Shows a row of captioned picture cells that alternate between two sets of frame slots. load()
 * fills the cells and starts the timer, tick() flips AnimPhase and fills them again, and closing()
 * stops the timer. The pictures are not kept as a source here: showPhase() asks the cellPicture_
 * callback anew each time, so that callback must stay usable while the window is open.
 */
#include "ui/preview_window.h"

#include "frames/anim_phases.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/picture_cell.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_rules.h"

#include <QLabel>
#include <QTimer>

#include <array>

namespace mokorin::ui {

Form4::Form4(QWidget& main, CellPicture cellPicture, std::function<void()> giveBack)
    : SecondaryWindow(main, std::move(giveBack)), cellPicture_(std::move(cellPicture)) {
    setObjectName(QStringLiteral("Form4"));
    setUpWindow(this, QStringLiteral("ｱﾆﾒｰｼｮﾝ表示"), 5040, 855);

    struct Caption {
        int left, width;
    };
    static constexpr std::array<Caption, PreviewCells> Captions = {{
        {180, 615},
        {1080, 375},
        {1890, 495},
        {2760, 615},
        {3510, 615},
        {4260, 855},
    }};
    for (int i = 0; i < PreviewCells; ++i) {
        auto* cell = new PictureCell(this);
        cell->setObjectName(indexedName("Image_Pet", i));
        // Cells stand 840 twips apart: the sixth starts at 150 + 840 * 5 = 4350 and ends at 4890,
        // inside the window's 5040.
        placeTwips(cell, 150 + 840 * i, 0, 540, 540);
        Image_Pet.push_back(cell);
        const std::string_view text = PreviewCaption[static_cast<std::size_t>(i)];
        // A string_view need not end in a null, so its length is passed along.
        auto* label =
            new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), this);
        label->setFont(japaneseFont());
        const Caption& c = Captions[static_cast<std::size_t>(i)];
        placeTwips(label, c.left, 600, c.width, 255);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Form4::tick);
}

void Form4::load() {
    centreOnScreen(this);
    // Not blank until the first tick: the set the last tick left (set 0
    // at start), which the first tick then switches as always.
    showPhase();
    Timer1->start();
    show();
}

void Form4::tick() {
    // Any value but 0 becomes 0, so after a tick AnimPhase is a valid index, 0 or 1, into
    // AnimPhaseSlots.
    AnimPhase = AnimPhase != 0 ? 0 : 1;
    showPhase();
}

void Form4::showPhase() {
    const auto& shown = AnimPhaseSlots[static_cast<std::size_t>(AnimPhase)];
    for (int i = 0; i < PreviewCells; ++i) {
        Image_Pet[static_cast<std::size_t>(i)]->setPicture(
            cellPicture_(shown[static_cast<std::size_t>(i)]));
    }
}

void Form4::closing() {
    Timer1->stop();
}

} // namespace mokorin::ui
