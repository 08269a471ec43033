#pragma once
// A drawing of a directed graph by Graphviz's "dot" program, run as a child
// process that can be ended at any moment: a layout never holds up the
// interface, and one that is no longer wanted stops using the processor at
// once. Everything is in scene pixels with y growing downward; Graphviz's own
// points are used as pixels, so a box of 40 x 40 stays 40 x 40.

#include <QByteArray>
#include <QLineF>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QProcess;
class QTimer;

namespace mokorin::ui {

struct LayoutEdge {
    int from = 0; // indices into the node sizes
    int to = 0;
    QSizeF labelSize; // empty for an edge without a label
};

struct PlacedEdge {
    QPainterPath curve;
    // From the end of the curve to the tip of the arrowhead; null when the
    // edge has no head.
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

struct LayoutRequest {
    std::vector<QSizeF> nodeSizes;
    std::vector<LayoutEdge> edges;
    LayoutOptions options;
};

struct LayoutResult {
    std::optional<GraphLayout> layout;
    QString whyNot;        // Graphviz's own words, when it gave none
    bool tooLarge = false; // the time limit passed
};

// The DOT text Graphviz is given. Graphs of many edges are laid out without
// their labels (io/graph_dot.h); a label is then put along its arrow, nearer
// its target.
QByteArray layoutDot(const LayoutRequest& request);
// Reads `dot -Tjson0` output back into a layout of `request`.
LayoutResult readLayout(const LayoutRequest& request, const QByteArray& json);

// Lays out and waits for it, up to `timeLimitMs`.
LayoutResult layoutGraph(const LayoutRequest& request, int timeLimitMs = 30000);

// One layout at a time, in a child process. Starting another, cancel() or
// destroying the run ends the one running; its result never arrives.
class LayoutRun : public QObject {
    Q_OBJECT
  public:
    explicit LayoutRun(QObject* parent = nullptr);
    ~LayoutRun() override;

    // A layout running longer than this is given up as too large.
    void setTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    // `done` runs on this thread once the layout is ready or has failed.
    void start(LayoutRequest request, std::function<void(LayoutResult)> done);
    void cancel();
    bool isRunning() const { return process_ != nullptr; }
    // The running child's process id, 0 when none runs.
    qint64 processId() const;

  private:
    void finish(LayoutResult result);

    QProcess* process_ = nullptr;
    QTimer* limit_ = nullptr;
    LayoutRequest request_;
    std::function<void(LayoutResult)> done_;
    int timeLimitMs_ = 8000;
};

} // namespace mokorin::ui
