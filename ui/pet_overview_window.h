#pragma once
// ペット一覧: every pet as a tile (a frame, its number), following the
// document at once and repainting only the tiles that changed. Clicking a
// tile asks for that pet to become current.

#include "data/pet_table.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QScrollArea;
class QTimer;

namespace mokorin {
class PetDocument;
class ProblemModel;
} // namespace mokorin

namespace mokorin::ui {

class PetTiles : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Animation = -1; // the preview's two phases, switching each second

    PetTiles(PetDocument& doc, QWidget* parent = nullptr);

    // Which frame the tiles show: a slot, or Animation.
    void setFrameChoice(int choice);
    void setScale(int scale);
    // Which pets to show: mask[pet] for pets 1..PetCount, asked again after
    // every change that could alter it (all pets without a filter).
    using Filter = std::function<std::vector<bool>(const PetTable&)>;
    void setFilter(Filter filter);
    // Recomputes the filter's answer for every pet.
    void refilter();
    const std::vector<int>& shownPets() const { return shown_; }
    // Where pet's tile is, or an empty rectangle when it is not shown.
    QRect tileRect(int pet) const;
    // Where pet's tile shows that the pet has problems (beside its number).
    QRectF markRect(int pet) const;
    int petAt(QPoint at) const;
    // The pet under the keyboard cursor; 0 when no pet is shown.
    int focusedPet() const;
    void nextAnimationPhase();

    // Everything painted since the last call, for tests of what a change
    // repaints.
    QRegion takePainted() { return std::exchange(painted_, QRegion()); }

  signals:
    void petClicked(int pet);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Arrows move a keyboard cursor over the tiles; Enter goes to its pet.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QSize tileSize() const;
    int columns() const;
    void relayout();
    void forget(int pet);
    int slotShown() const;
    const QImage& picture(int pet);
    void frameChanged(int pet, int slot);
    void currentChanged(int pet);
    void paramsChanged(int pet);
    QString tooltip(int pet) const;

    PetDocument& doc_;
    ProblemModel& problems_;
    int choice_ = 0;
    int scale_ = 2;
    int phase_ = 0;
    int current_ = 0;
    int focused_ = 0; // the pet under the keyboard cursor; 0: the current one
    Filter filter_;
    std::vector<int> pets() const;
    std::vector<int> shown_;    // pet numbers in tile order
    std::vector<int> place_;    // place_[pet] = index in shown_, -1 when hidden
    std::vector<QImage> cache_; // by pet; null = draw again
    int cacheDot_ = 0;          // device pixels per dot of the cached pictures
    QRegion painted_;
};

class PetOverviewWindow : public QWidget {
    Q_OBJECT
  public:
    // Opens the overview over `main`, or brings the open one to the front.
    static PetOverviewWindow* showSingle(PetDocument& doc, QWidget& main);
    static PetOverviewWindow* current();
    const PetDocument& document() const { return doc_; }
    // The pets the filter or the search shows; empty when they show all.
    std::vector<int> filteredPets() const;

    PetTiles* tiles() const { return tiles_; }

  signals:
    void petChosen(int pet);

  protected:
    // Esc closes the window as its close box does; keys the tiles, lists
    // and search box take stay theirs.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    PetOverviewWindow(PetDocument& doc, QWidget& main);
    void applyFilter();
    void search(const QString& text);
    // Scrolls `pet`'s tile into view, when it is shown.
    void reveal(int pet);

    PetDocument& doc_;
    PetTiles* tiles_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* frame_ = nullptr;
    QComboBox* scale_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTimer* animation_ = nullptr;
    static inline QPointer<PetOverviewWindow> open_;
};

} // namespace mokorin::ui
