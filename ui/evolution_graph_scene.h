#pragma once
// The evolution graph as scene items: a node per pet with its front frame and
// number, an arrow per evolution with its condition or life stone, red where
// the table is wrong (a target above the count, a cycle). Graphviz places
// everything (ui/graph_layout.h).

#include "data/pet_graph.h"
#include "data/pet_table.h"
#include "ui/graph_layout.h"

#include <QGraphicsObject>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class QGraphicsScene;

namespace mokorin::ui {

// One arrow: every way one pet evolves into another (its conditions, then its
// life stones), each a line of the label. Parallel arrows would repeat the
// same path, and cost Graphviz dearly where many pets share a target.
struct ShownEdge : EvolutionArrow {
    QStringList labels; // one per way
    bool warning() const { return dangling || inCycle; }
    bool operator==(const ShownEdge& other) const;
};

// What a drawing shows; two equal graphs draw alike but for the pictures and
// the current pet, so an edit elsewhere need not lay anything out again.
struct EvolutionGraph {
    std::vector<int> pets;    // sorted
    std::vector<int> missing; // targets above the count, sorted, each once
    std::vector<ShownEdge> edges;
    bool operator==(const EvolutionGraph& other) const = default;
};

// `pets` (sorted) with every edge among them and every edge from them to a
// target above the count, one arrow per pair of pets, in the order of
// evolutionEdges; life-stone edges only when `stones` includes them.
EvolutionGraph evolutionGraphOf(const PetTable& table, const std::vector<int>& pets,
                                Stones stones = Stones::Included);

// A pet, or a missing target drawn in red with its number only.
class PetNodeItem : public QGraphicsObject {
    Q_OBJECT
  public:
    enum { Type = UserType + 1 };

    PetNodeItem(int pet, bool missing);

    int pet() const { return pet_; }
    bool missing() const { return missing_; }
    bool isCurrent() const { return current_; }
    void setCurrent(bool current);
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

  signals:
    void chosen(int pet);

  protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    // Tab reaches each pet; Enter goes there as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int pet_;
    bool missing_;
    bool current_ = false;
    QImage picture_;
};

// An arrow's words, on a light ground above every arrow, so that the lines
// of a crowded picture run under them rather than through them.
class EdgeLabelItem : public QGraphicsSimpleTextItem {
  public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// An arrow; its head is its child. Life stones alone are dashed.
class EdgeItem : public QGraphicsPathItem {
  public:
    enum { Type = UserType + 2 };

    explicit EdgeItem(const ShownEdge& shown);

    const ShownEdge& shown() const { return shown_; }
    // Its words, an item of the scene's own; null before fillScene.
    EdgeLabelItem* label() const { return label_; }
    void setLabel(EdgeLabelItem* label) { label_ = label; }
    int type() const override { return Type; }

  private:
    ShownEdge shown_;
    EdgeLabelItem* label_ = nullptr;
};

// The front frame as a node shows it.
QImage nodePicture(const PetTable& table, int pet);

// What Graphviz is asked to lay out for `graph`: its pets, then its missing
// targets, as boxes, and its arrows with the size of their labels.
// `packParts` arranges separate families in rows rather than one long line.
LayoutRequest layoutRequestFor(const EvolutionGraph& graph, bool packParts);

// Replaces what `scene` holds with `graph` placed by `layout`.
void fillScene(QGraphicsScene& scene, const PetTable& table, const EvolutionGraph& graph,
               const GraphLayout& layout, int currentPet);

// Both at once, waiting for the layout: for tools and benchmarks. False, with
// Graphviz's reason in `whyNot`, when it could not be laid out.
bool drawEvolutionGraph(QGraphicsScene& scene, const PetTable& table, const EvolutionGraph& graph,
                        int currentPet, bool packParts, QString* whyNot = nullptr);

} // namespace mokorin::ui
