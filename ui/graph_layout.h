#pragma once
// A layered drawing of a directed graph by Graphviz's "dot". Everything is in
// scene pixels with y growing downward; Graphviz's own points are used as
// pixels, so a box of 40 x 40 stays 40 x 40.

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace mokorin::ui {

struct LayoutEdge {
    int from = 0; // indices into the node sizes
    int to = 0;
    QSizeF labelSize; // empty for an edge without a label
};

struct PlacedEdge {
    QPainterPath curve;
    // From the end of the curve to the tip of the arrowhead; null when
    // Graphviz gave the edge no head.
    QLineF head;
    QPointF labelCentre;
};

struct GraphLayout {
    QRectF bounds;
    std::vector<QPointF> nodeCentres; // in the order of the node sizes
    std::vector<PlacedEdge> edges;    // in the order of the edges
};

struct LayoutOptions {
    // Lays out each connected part on its own and packs the parts in rows,
    // so that many small families do not become one endless line.
    bool packParts = false;
};

// Nothing when Graphviz could not lay the graph out; `whyNot` then gets
// Graphviz's own message.
std::optional<GraphLayout> layoutGraph(const std::vector<QSizeF>& nodeSizes,
                                       const std::vector<LayoutEdge>& edges,
                                       const LayoutOptions& options = {},
                                       QString* whyNot = nullptr);

} // namespace mokorin::ui
