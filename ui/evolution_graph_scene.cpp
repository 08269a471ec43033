/*
 * Turns a pet table into a picture of which pets evolve into which. evolutionGraphOf picks the
 * edges among the given pets and gathers missing targets, layoutRequestFor measures nodes and
 * labels, and fillScene puts items where the layout says; drawEvolutionGraph runs the last two
 * around layoutGraph. Graph, request and layout are tied by position alone: node i and edge i mean
 * the same thing in each, so none may be reordered between the stages.
 */
#include "ui/evolution_graph_scene.h"

#include "frames/frame_drawing.h"
#include "frames/frame_edit.h"
#include "io/evolution_text.h"
#include "io/graph_dot.h"
#include "ui/toolkit/japanese_font.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <map>
#include <tuple>

namespace mokorin::ui {

namespace {

constexpr int PictureScale = 2;
constexpr qreal NodeWidth = 52;
constexpr qreal NodeHeight = 56;
constexpr qreal PictureTop = 4;
constexpr qreal SceneMargin = 12;

const QColor WarningColour(0xd0, 0x10, 0x10);
const QColor EdgeColour(0x40, 0x40, 0x40);
const QColor CurrentColour(0x1e, 0x5b, 0xd8);

QFont numberFont() {
    return japaneseFont(8);
}

QFont labelFont() {
    return japaneseFont(7.5);
}

bool contains(const std::vector<int>& sorted, int pet) {
    return std::binary_search(sorted.begin(), sorted.end(), pet);
}

QPolygonF arrowHead(const QLineF& head) {
    // Graphviz leaves room for a head of this length; the base is as wide.
    const QLineF back(head.p2(), head.p1());
    // Perpendicular to the arrow and 0.4 of the head's length: a head 10 long gets corners 4 to
    // each side of p1, with its tip at p2. The floor of 1.0 keeps a zero-length head from dividing
    // by zero.
    const QPointF side =
        QPointF(-back.dy(), back.dx()) / std::max(back.length(), 1.0) * (head.length() * 0.4);
    return QPolygonF({head.p2(), head.p1() + side, head.p1() - side});
}

} // namespace

// Label texts count, so a change in wording alone makes two edges differ. Ways are compared by
// kind and index only; lists of different length are unequal.
bool ShownEdge::operator==(const ShownEdge& other) const {
    const auto sameWay = [](const EvolutionEdge& a, const EvolutionEdge& b) {
        return a.kind == b.kind && a.index == b.index;
    };
    return std::tie(from, to, dangling, inCycle, labels) ==
               std::tie(other.from, other.to, other.dangling, other.inCycle, other.labels) &&
           std::equal(ways.begin(), ways.end(), other.ways.begin(), other.ways.end(), sameWay);
}

// `pets` must be ascending, since contains and later layoutRequestFor use binary searches on it.
EvolutionGraph evolutionGraphOf(const PetTable& table, const std::vector<int>& pets,
                                Stones stones) {
    EvolutionGraph graph;
    graph.pets = pets;
    std::vector<EvolutionEdge> edges;
    for (const EvolutionEdge& e : evolutionEdges(table, stones)) {
        // An edge to an existing pet outside `pets` is dropped, while a dangling one stays and
        // gets a node for its target: with pets {1, 2}, the edge 1 to 3 goes if pet 3 exists and
        // stays if it does not.
        if (contains(pets, e.from) && (e.dangling || contains(pets, e.to))) {
            edges.push_back(e);
        }
    }
    for (EvolutionArrow& arrow : evolutionArrows(edges)) {
        QStringList labels;
        for (const EvolutionEdge& way : arrow.ways) {
            labels << edgeLabel(table, way);
        }
        if (arrow.dangling) {
            graph.missing.push_back(arrow.to);
        }
        graph.edges.push_back({std::move(arrow), std::move(labels)});
    }
    // Several pets may point to one missing number, which gets a single node; the sorting also
    // serves the search in layoutRequestFor.
    std::sort(graph.missing.begin(), graph.missing.end());
    graph.missing.erase(std::unique(graph.missing.begin(), graph.missing.end()),
                        graph.missing.end());
    return graph;
}

PetNodeItem::PetNodeItem(int pet, bool missing) : pet_(pet), missing_(missing) {
    setObjectName(QStringLiteral("%1(%2)")
                      .arg(missing ? QStringLiteral("MissingNode") : QStringLiteral("PetNode"))
                      .arg(pet));
    setZValue(1);
    // A missing node takes no focus, so no key press reaches it, and fillScene gives it neither
    // picture nor current mark.
    if (!missing) {
        setFlag(ItemIsFocusable);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("ペット%1に移動").arg(pet));
    } else {
        setToolTip(QStringLiteral("ペット%1はありません（ペットの総数を超えています）").arg(pet));
    }
}

void PetNodeItem::setCurrent(bool current) {
    if (current_ != current) {
        current_ = current;
        update();
    }
}

void PetNodeItem::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

QRectF PetNodeItem::boundingRect() const {
    return QRectF(-NodeWidth / 2, -NodeHeight / 2, NodeWidth, NodeHeight);
}

void PetNodeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The inset is half the current pet's pen of 3, so its border ends exactly at boundingRect: 52
    // wide becomes a box of 49 plus 1.5 of pen each side. A wider pen would paint outside.
    const QRectF box = boundingRect().adjusted(1.5, 1.5, -1.5, -1.5);
    QPen border(missing_ ? WarningColour : current_ ? CurrentColour : EdgeColour, current_ ? 3 : 1);
    if (missing_) {
        border.setStyle(Qt::DashLine);
    }
    painter->setPen(border);
    painter->setBrush(current_ ? QColor(0xe3, 0xec, 0xfd) : QColor(Qt::white));
    painter->drawRect(box);

    const qreal side = FrameSide * PictureScale;
    const QRectF pictureRect(-side / 2, box.top() + PictureTop, side, side);
    painter->setFont(numberFont());
    if (missing_) {
        painter->setPen(WarningColour);
        painter->drawText(pictureRect, Qt::AlignCenter, QStringLiteral("？"));
    } else if (!picture_.isNull()) {
        // The view zooms freely, so dots cannot keep whole device pixels
        // here; unsmoothed they stay hard-edged black and white.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(pictureRect, picture_);
    }
    painter->setPen(missing_ ? WarningColour : QColor(Qt::black));
    const QRectF numberRect(box.left(), pictureRect.bottom(), box.width(),
                            box.bottom() - pictureRect.bottom());
    painter->drawText(numberRect, Qt::AlignCenter, QString::number(pet_));
    if (hasFocus()) {
        painter->setPen(QPen(CurrentColour, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box.adjusted(3, 3, -3, -3));
    }
}

void PetNodeItem::keyPressEvent(QKeyEvent* event) {
    if (!missing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit chosen(pet_);
        return;
    }
    QGraphicsObject::keyPressEvent(event);
}

void PetNodeItem::focusInEvent(QFocusEvent*) {
    ensureVisible();
    update();
}

void PetNodeItem::focusOutEvent(QFocusEvent*) {
    update();
}

void PetNodeItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // An ignored press goes on to the items beneath and then to the view; an accepted one stops
    // here.
    if (missing_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    emit chosen(pet_);
}

QRectF EdgeLabelItem::boundingRect() const {
    return QGraphicsSimpleTextItem::boundingRect().adjusted(-1, 0, 1, 0);
}

void EdgeLabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                          QWidget* widget) {
    painter->fillRect(boundingRect(), QColor(255, 255, 255, 200));
    QGraphicsSimpleTextItem::paint(painter, option, widget);
}

EdgeItem::EdgeItem(const ShownEdge& shown) : shown_(shown) {
    QPen pen(shown.warning() ? WarningColour : EdgeColour, shown.warning() ? 1.6 : 1.2);
    if (shown.stonesOnly()) {
        pen.setStyle(Qt::DashLine);
    }
    setPen(pen);
    setBrush(Qt::NoBrush);
}

// `pet` indexes PetImage directly, so it must be a pet of the table; fillScene skips missing
// numbers.
QImage nodePicture(const PetTable& table, int pet) {
    return frameImage(frameOf(table.PetImage[static_cast<std::size_t>(pet)], 0), PictureScale);
}

namespace {

// Pets first, then missing targets: the node index of each number.
std::vector<int> nodeNumbers(const EvolutionGraph& graph) {
    std::vector<int> numbers = graph.pets;
    numbers.insert(numbers.end(), graph.missing.begin(), graph.missing.end());
    return numbers;
}

} // namespace

LayoutRequest layoutRequestFor(const EvolutionGraph& graph, bool packParts) {
    const std::vector<int> numbers = nodeNumbers(graph);
    const auto pets = static_cast<std::ptrdiff_t>(graph.pets.size());
    // Pets and missing targets are sorted separately, so the search stays within one run. With
    // pets {1, 3, 5} and missing {9}, pet 5 gives 2 and missing 9 gives 3. A number absent from
    // its run would give a wrong index unnoticed.
    const auto indexOf = [&](int pet, bool missing) {
        const auto first = numbers.begin() + (missing ? pets : 0);
        const auto last = missing ? numbers.end() : first + pets;
        return static_cast<int>(std::lower_bound(first, last, pet) - numbers.begin());
    };
    const QFontMetricsF metrics(labelFont());
    LayoutRequest request;
    request.options.packParts = packParts;
    request.nodeSizes.assign(numbers.size(), QSizeF(NodeWidth, NodeHeight));
    request.edges.reserve(graph.edges.size());
    for (const ShownEdge& s : graph.edges) {
        // Measured in the font fillScene sets on the labels, so the two must stay the same. The
        // extra 4 covers EdgeLabelItem's one unit each side and leaves a gap: text 30 wide asks
        // for 34.
        const QSizeF text = metrics.size(0, s.labels.join(u'\n'));
        request.edges.push_back({indexOf(s.from, false), indexOf(s.to, s.dangling),
                                 QSizeF(text.width() + 4, text.height())});
    }
    return request;
}

void fillScene(QGraphicsScene& scene, const PetTable& table, const EvolutionGraph& graph,
               const GraphLayout& layout, int currentPet) {
    // Deletes the old items, so pointers to nodes or edges from an earlier fill are invalid
    // afterwards.
    scene.clear();
    const std::vector<int> numbers = nodeNumbers(graph);
    const QFont font = labelFont();
    // Where every pet has many arrows, finer ones leave the pets and words
    // in sight.
    const bool crowded = !layeredLayout(static_cast<int>(graph.edges.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const bool missing = i >= graph.pets.size();
        auto* node = new PetNodeItem(numbers[i], missing);
        if (!missing) {
            node->setPicture(nodePicture(table, numbers[i]));
            node->setCurrent(numbers[i] == currentPet);
        }
        node->setPos(layout.nodeCentres[i]);
        scene.addItem(node);
    }
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const PlacedEdge& placed = layout.edges[i];
        auto* edge = new EdgeItem(graph.edges[i]);
        edge->setPath(placed.curve);
        // Taken before the pen may turn faint, so the head and the words keep the full colour.
        const QColor colour = edge->pen().color();
        if (crowded) {
            QPen fine = edge->pen();
            fine.setWidthF(0.8);
            QColor faint = colour;
            faint.setAlpha(150);
            fine.setColor(faint);
            edge->setPen(fine);
        }
        if (!placed.head.isNull()) {
            auto* head = new QGraphicsPolygonItem(arrowHead(placed.head), edge);
            head->setPen(Qt::NoPen);
            head->setBrush(colour);
        }
        auto* label = new EdgeLabelItem(graph.edges[i].labels.join(u'\n'));
        label->setFont(font);
        label->setBrush(colour);
        // Moves the middle of the label, not its origin, onto the layout's point. The rectangle
        // depends on the font, so setFont has to come first.
        label->setPos(placed.labelCentre - label->boundingRect().center());
        label->setZValue(0.5); // above the arrows, under the pets
        edge->setLabel(label);
        scene.addItem(edge);
        // Added on its own, not as a child of the arrow, which would tie it to the arrow's level
        // and let later arrows cover it.
        scene.addItem(label);
    }
    // A set rectangle replaces the one the scene grows by itself, which would not shrink again
    // after a smaller graph.
    scene.setSceneRect(
        layout.bounds.adjusted(-SceneMargin, -SceneMargin, SceneMargin, SceneMargin));
}

// On failure the scene is left empty rather than showing the previous graph, and `whyNot`, which
// may be null, gets the reason; on success `whyNot` is untouched.
bool drawEvolutionGraph(QGraphicsScene& scene, const PetTable& table, const EvolutionGraph& graph,
                        int currentPet, bool packParts, QString* whyNot) {
    const LayoutResult result = layoutGraph(layoutRequestFor(graph, packParts));
    if (!result.layout) {
        scene.clear();
        if (whyNot) {
            *whyNot = result.whyNot;
        }
        return false;
    }
    fillScene(scene, table, graph, *result.layout, currentPet);
    return true;
}

} // namespace mokorin::ui
