#pragma once
// The animation preview (Form4): six cells, each switching once a second
// between two of the main window's frame cells.

#include "ui/toolkit/secondary_window.h"

#include <QImage>

#include <cstdint>
#include <vector>

class QTimer;

namespace mokorin::ui {

class PictureCell;

class Form4 : public SecondaryWindow {
    Q_OBJECT
  public:
    // Which picture set the cells show; kept for the whole run, across
    // openings of the window.
    static inline std::int16_t AnimPhase = 0;

    // What the main window's frame cell `slot` shows right now.
    using CellPicture = std::function<QImage(int slot)>;

    // A window of its own above `main`; it deletes itself when closed and
    // then runs `giveBack`.
    Form4(QWidget& main, CellPicture cellPicture, std::function<void()> giveBack);
    // Centres the window, shows the set of AnimPhase at once and starts
    // the timer.
    void load();
    // One timer tick: switch the set and copy the main window's pictures.
    void tick();

    const PictureCell* cell(int i) const { return Image_Pet[static_cast<std::size_t>(i)]; }
    QTimer* timer() const { return Timer1; }

  protected:
    void closing() override;

  private:
    // Copies the main window's pictures of set AnimPhase into the cells.
    void showPhase();

    CellPicture cellPicture_;
    QTimer* Timer1 = nullptr;
    std::vector<PictureCell*> Image_Pet;
};

} // namespace mokorin::ui
