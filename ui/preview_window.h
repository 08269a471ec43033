#pragma once
// The animation preview (Form4): six cells, each switching once a second
// between two of the main window's frame cells.

#include <QWidget>

#include <cstdint>
#include <vector>

class QTimer;

namespace mokorin::ui {

class Form1;
class PictureCell;

class Form4 : public QWidget {
    Q_OBJECT
  public:
    // Which picture set the cells show; kept for the whole run, across
    // openings of the window.
    static inline std::int16_t AnimPhase = 0;

    // A window of its own above `main`; it deletes itself when closed.
    explicit Form4(Form1& main);
    // Centres the window and starts the timer; the cells stay empty until
    // the first tick.
    void load();
    // One timer tick: switch the set and copy the main window's pictures.
    void tick();

    const PictureCell* cell(int i) const { return Image_Pet[static_cast<std::size_t>(i)]; }
    QTimer* timer() const { return Timer1; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Form1& main_;
    QTimer* Timer1 = nullptr;
    std::vector<PictureCell*> Image_Pet;
};

} // namespace mokorin::ui
