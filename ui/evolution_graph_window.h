#pragma once
// 進化の系統図: the current pet's family, or with "ファイル全体" every family
// of the file, drawn from the document and redrawn as it changes, or shown as
// an indented list ("一覧"). Modeless (the main window stays usable), at most
// one open. Clicking a pet makes it the document's current pet. Graphviz lays
// the drawing out in a process of its own: the window answers throughout,
// and a layout no longer wanted is ended. Ctrl+wheel, Ctrl++ and Ctrl+- zoom
// (the layout stays), Ctrl+0 fits the whole picture; Esc closes.

#include "ui/evolution_graph_scene.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

class UserDialogs;

class EvolutionGraphWindow : public QWidget {
    Q_OBJECT
  public:
    // A window of its own, owned by `parent` when one is given; its file
    // dialog and messages are `dialogs`'.
    EvolutionGraphWindow(PetDocument& doc, UserDialogs& dialogs, QWidget* parent = nullptr);

    // Opens the window on `doc`, or brings the open one to the front. It
    // deletes itself when closed.
    static EvolutionGraphWindow* showSingle(PetDocument& doc, UserDialogs& dialogs,
                                            QWidget* parent = nullptr);
    // The window showSingle opened, if it is still open.
    static EvolutionGraphWindow* current();

    QGraphicsScene* scene() const { return scene_; }
    QGraphicsView* view() const { return view_; }
    QCheckBox* wholeFileBox() const { return wholeFile_; }
    QCheckBox* stonesBox() const { return stones_; }
    QCheckBox* listBox() const { return listMode_; }
    QCheckBox* labelsBox() const { return labels_; }
    QTreeWidget* familyList() const { return list_; }
    // True while a layout runs; laidOut() follows when it ends.
    bool isLayingOut() const;
    // The layout process running now, 0 when none.
    qint64 layoutProcessId() const;
    // A layout running longer than this is given up as too large.
    void setLayoutTimeLimit(int milliseconds);
    QPushButton* saveButton() const { return save_; }
    // The node of a pet (or of a missing target) shown now, if any.
    PetNodeItem* node(int pet) const;
    const EvolutionGraph& shown() const { return shown_; }

    // The picture's scale (1: a scene pixel per pixel). Zooming keeps the
    // scene point under `at` (in the view's viewport) where it is.
    qreal zoom() const;
    void zoomAt(qreal factor, QPoint at);
    // The whole picture in sight, never enlarged past its own size.
    void fitAll();

  signals:
    void petChosen(int pet);
    // A layout ended, drawn or not.
    void laidOut();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Tab through the pets and Ctrl+wheel zoom on the view
    // (evolution_graph_zoom.cpp).
    void addViewControls();
    // Lays the graph out again only when what it shows has changed (or
    // `force`); otherwise moves the current-pet mark.
    void refresh(bool force = false);
    void showLayout(const EvolutionGraph& graph, LayoutResult result);
    void fillList(const EvolutionGraph& graph);
    void showMessage(const QString& text, bool offerList);
    void markCurrent();
    void updatePicture(int pet, int slot);
    void choose(int pet);
    void saveImage();
    void showLabels();
    // Life stones are left out while the family's all hold their start-up
    // defaults, which join every pet to one.
    void chooseStonesDefault();

    PetDocument& doc_;
    UserDialogs& dialogs_;
    QCheckBox* wholeFile_ = nullptr;
    QCheckBox* stones_ = nullptr;
    QCheckBox* listMode_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QPushButton* save_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QWidget* busy_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* showList_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    LayoutRun* run_ = nullptr;
    EvolutionGraph shown_;  // drawn now
    EvolutionGraph wanted_; // drawn now, or being laid out
    bool requested_ = false;
    bool stonesChosen_ = false; // by the user, who keeps the choice
};

} // namespace mokorin::ui
