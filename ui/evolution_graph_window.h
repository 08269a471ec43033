#pragma once
// 進化の系統図: the current pet's family, or with "ファイル全体" every family
// of the file, drawn from the document and redrawn as it changes. Modeless
// (the main window stays usable), at most one open. Clicking a pet makes it
// the document's current pet.

#include "ui/evolution_graph_scene.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

class EvolutionGraphWindow : public QWidget {
    Q_OBJECT
  public:
    // A window of its own, owned by `parent` when one is given.
    explicit EvolutionGraphWindow(PetDocument& doc, QWidget* parent = nullptr);

    // Opens the window on `doc`, or brings the open one to the front. It
    // deletes itself when closed.
    static EvolutionGraphWindow* showSingle(PetDocument& doc, QWidget* parent = nullptr);
    // The window showSingle opened, if it is still open.
    static EvolutionGraphWindow* current();

    QGraphicsScene* scene() const { return scene_; }
    QGraphicsView* view() const { return view_; }
    QCheckBox* wholeFileBox() const { return wholeFile_; }
    QPushButton* saveButton() const { return save_; }
    // The node of a pet (or of a missing target) shown now, if any.
    PetNodeItem* node(int pet) const;
    const EvolutionGraph& shown() const { return shown_; }

    // Where "画像として保存..." writes; nothing when the user cancels. A name
    // ending in ".svg" is written as SVG, anything else as PNG.
    std::function<std::optional<QString>()> askPath;
    std::function<void(const QString& text)> showError;

  signals:
    void petChosen(int pet);

  private:
    // Lays the graph out again only when what it shows has changed (or
    // `force`); otherwise moves the current-pet mark.
    void refresh(bool force = false);
    void markCurrent();
    void updatePicture(int pet, int slot);
    void choose(int pet);
    void saveImage();
    std::optional<QString> askPathWithDialog();

    PetDocument& doc_;
    QCheckBox* wholeFile_ = nullptr;
    QPushButton* save_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QLabel* message_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    EvolutionGraph shown_;
    bool drawn_ = false;
};

// What the main window's menu calls.
void openEvolutionGraph(PetDocument& doc, QWidget* parent);

} // namespace mokorin::ui
