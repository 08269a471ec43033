/*
 * Places the nodes, edges and labels of a graph by running Graphviz's dot as a separate process.
 * layoutDot() writes the request as DOT text, dot answers with JSON, and readLayout() turns that
 * into scene coordinates, drawing plain arrows for edges that came back without a route. Nodes and
 * edges are known by their index in the request, which is compared with `_gvid` on the way back.
 * layoutGraph() waits for the answer, while LayoutRun works through signals and keeps one current
 * process, a new start cancelling the one before. A failure is reported in whyNot, a run past its
 * time limit as tooLarge.
 */
#include "ui/graph_layout.h"

#include "io/graph_dot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mokorin::ui {

namespace {

// DOT takes node sizes in inches, 72 points each: 36 points become "0.5000". QByteArray::number()
// writes a decimal point whatever the user's locale.
QByteArray inches(double points) {
    return QByteArray::number(points / 72.0, 'f', 4);
}

// An empty box of exactly the label's size: the text is drawn by Qt, which
// also measured it, so Graphviz needs no fonts.
QByteArray labelBox(QSizeF size) {
    // Rounded up to whole points, so the box is never smaller than the text: a width of 40.2
    // becomes 41.
    return QByteArrayLiteral("<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" "
                             "CELLPADDING=\"0\"><TR><TD FIXEDSIZE=\"TRUE\" WIDTH=\"") +
           QByteArray::number(qCeil(size.width())) + QByteArrayLiteral("\" HEIGHT=\"") +
           QByteArray::number(qCeil(size.height())) + QByteArrayLiteral("\"></TD></TR></TABLE>");
}

// Space between parts in a row and between rows.
constexpr qreal PartGap = 24;

// Graphviz puts the connected parts side by side in one row. Its own packing
// (the "pack" attribute) leaves no room for edge labels in this version, so
// the parts are moved here instead, whole, into rows of about a landscape
// square, in the order of their first node.
void arrangeParts(GraphLayout& layout, const std::vector<QSizeF>& nodeSizes,
                  const std::vector<LayoutEdge>& edges) {
    const std::size_t count = nodeSizes.size();
    std::vector<std::size_t> parent(count);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    // Finds the representative of a node's part. Each step also links the node to its grandparent,
    // which keeps later searches short.
    const auto root = [&parent](std::size_t v) {
        while (parent[v] != v) {
            v = parent[v] = parent[parent[v]];
        }
        return v;
    };
    for (const LayoutEdge& e : edges) {
        // Direction does not matter here: an edge either way joins its two ends into one part.
        // Both ends must be valid node indexes.
        parent[root(static_cast<std::size_t>(e.from))] = root(static_cast<std::size_t>(e.to));
    }
    // Parts numbered in the order of their first node.
    std::vector<int> partOfRoot(count, -1);
    std::vector<int> partOf(count);
    std::vector<QRectF> extent;
    for (std::size_t v = 0; v < count; ++v) {
        // A reference, so the number given below is remembered for the other nodes of the part.
        // With edges 0-2 and 1-3, nodes 0 to 3 get parts 0, 1, 0, 1.
        int& part = partOfRoot[root(v)];
        if (part < 0) {
            part = static_cast<int>(extent.size());
            // Starts as a null rectangle, which a union ignores, so the first node alone sets the
            // extent.
            extent.emplace_back();
        }
        partOf[v] = part;
        const QSizeF size = nodeSizes[v];
        extent[static_cast<std::size_t>(part)] |=
            QRectF(layout.nodeCentres[v] - QPointF(size.width(), size.height()) / 2, size);
    }
    // Curves, heads and labels can reach beyond the nodes and would overlap the neighbouring part
    // if only the boxes counted. Both ends lie in the same part, so looking up `from` is enough.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const PlacedEdge& placed = layout.edges[i];
        QRectF& r =
            extent[static_cast<std::size_t>(partOf[static_cast<std::size_t>(edges[i].from)])];
        r |= placed.curve.boundingRect();
        if (!placed.head.isNull()) {
            // A head pointing left or up gives a rectangle of negative size, which normalized()
            // turns round before the union.
            r |= QRectF(placed.head.p1(), placed.head.p2()).normalized();
        }
        const QSizeF label = edges[i].labelSize;
        if (!label.isEmpty()) {
            r |= QRectF(placed.labelCentre - QPointF(label.width(), label.height()) / 2, label);
        }
    }

    qreal area = 0;
    qreal widest = 0;
    for (const QRectF& r : extent) {
        area += (r.width() + PartGap) * (r.height() + PartGap);
        widest = std::max(widest, r.width());
    }
    // Never narrower than the widest part. Four parts of 176 by 76 count as 200 by 100 each with
    // the gap, 80000 in all; the root is about 283, so a row may be about 424 wide and holds two
    // of them.
    const qreal rowWidth = std::max(widest, std::sqrt(area) * 1.5);
    std::vector<QPointF> shift(extent.size());
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    qreal right = 0;
    for (std::size_t p = 0; p < extent.size(); ++p) {
        const QRectF& r = extent[p];
        // The first part of a row is placed without asking. In the example the second ends at 376
        // and fits, the third would end at 576 and starts a new row at y = 100.
        if (x > 0 && x + r.width() > rowWidth) {
            x = 0;
            y += rowHeight + PartGap;
            rowHeight = 0;
        }
        // Moves the part's top left corner to (x, y), wherever Graphviz had put it.
        shift[p] = QPointF(x, y) - r.topLeft();
        x += r.width() + PartGap;
        // Without the gap after the last part.
        right = std::max(right, x - PartGap);
        rowHeight = std::max(rowHeight, r.height());
    }
    for (std::size_t v = 0; v < count; ++v) {
        layout.nodeCentres[v] += shift[static_cast<std::size_t>(partOf[v])];
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // An edge moves by the same amount as its nodes, so its route still meets them.
        const QPointF d =
            shift[static_cast<std::size_t>(partOf[static_cast<std::size_t>(edges[i].from)])];
        PlacedEdge& placed = layout.edges[i];
        placed.curve.translate(d);
        placed.head.translate(d);
        placed.labelCentre += d;
    }
    // The parts now start at the origin, so the old bounds no longer apply. In the example they
    // become 376 by 176.
    layout.bounds = QRectF(0, 0, right, y + rowHeight);
}

// Reads "x,y" with a decimal point, independent of the user's locale.
QPointF readPoint(QStringView text) {
    const qsizetype comma = text.indexOf(u',');
    return {text.left(comma).toDouble(), text.mid(comma + 1).toDouble()};
}

// Where the line from `inside` towards `outside` leaves a box of `size`
// centred on `inside`.
QPointF boxExit(QPointF inside, QPointF outside, QSizeF size) {
    const QPointF d = outside - inside;
    // The share of the way to `outside` at which the left or right side is met. A line without
    // horizontal movement never meets one, so a huge value stands in for the division by zero.
    const qreal sx = d.x() == 0 ? 1e9 : size.width() / 2 / std::abs(d.x());
    const qreal sy = d.y() == 0 ? 1e9 : size.height() / 2 / std::abs(d.y());
    // The nearer side wins, and 1 keeps the point from passing `outside`. For a 40 by 40 box at
    // the origin and a target at (100, 50) the shares are 0.2 and 0.4, giving (20, 10).
    return inside + d * std::min({sx, sy, 1.0});
}

constexpr qreal HeadLength = 10;
// A label Graphviz did not place goes this far along its arrow: nearer the
// target than the middle, so that the labels of arrows leaving one pet
// spread out with their targets instead of meeting.
constexpr qreal LabelAlong = 0.7;

// A straight arrow from box to box, or a loop beside a box, where Graphviz
// drew no edges (the force-directed layout of large graphs).
PlacedEdge straightEdge(QPointF from, QSizeF fromSize, QPointF to, QSizeF toSize, bool loop) {
    PlacedEdge placed;
    // A loop has no direction to follow, so it leaves the right side 8 above the middle, swings
    // out and returns 8 below. The label stands just beyond the bend.
    if (loop) {
        const QPointF right = from + QPointF(fromSize.width() / 2, 0);
        const QPointF end = right + QPointF(0, 8);
        placed.curve.moveTo(right + QPointF(0, -8));
        placed.curve.cubicTo(right + QPointF(28, -20), right + QPointF(28, 20), end);
        placed.head = QLineF(end + QPointF(HeadLength, 2), end);
        placed.labelCentre = right + QPointF(30, 0);
        return placed;
    }
    const QPointF start = boxExit(from, to, fromSize);
    const QPointF tip = boxExit(to, from, toSize);
    const QLineF line(start, tip);
    // Boxes that touch or overlap can give a line of no length; at least 1 avoids dividing by
    // zero.
    const qreal length = std::max(line.length(), 1.0);
    // The curve stops where the head begins, and the head takes at most half the line: 10 of a
    // length of 100, but 6 of a length of 12.
    const QPointF end = tip - (tip - start) * (std::min(HeadLength, length / 2) / length);
    placed.curve.moveTo(start);
    placed.curve.lineTo(end);
    placed.head = QLineF(end, tip);
    placed.labelCentre = line.pointAt(LabelAlong);
    return placed;
}

// Starts Graphviz on `request`; false when its program is not installed.
bool startDot(QProcess& process, const LayoutRequest& request) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (program.isEmpty()) {
        return false;
    }
    process.start(program, {QStringLiteral("-Tjson0")});
    process.write(layoutDot(request));
    // dot reads up to the end of its input, so without closing the channel it would go on waiting
    // for more.
    process.closeWriteChannel();
    return true;
}

LayoutResult notInstalled() {
    LayoutResult result;
    result.whyNot = QStringLiteral("Graphviz の dot が見つかりません。");
    return result;
}

// What a finished Graphviz gave: a layout, or its own words.
LayoutResult resultOf(QProcess& process, const LayoutRequest& request) {
    // A crash and an exit code other than 0 both count as failure, and what dot wrote to its error
    // output becomes the reason.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        LayoutResult result;
        result.whyNot = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return result;
    }
    return readLayout(request, process.readAllStandardOutput());
}

} // namespace

// Nodes are named by their index and all written before the first edge, so that they are created
// in the order of the request.
QByteArray layoutDot(const LayoutRequest& request) {
    // Asked by the number of edges. Without routing the labels are left out here, and readLayout()
    // places them along the arrows.
    const bool labels = routedLayout(static_cast<int>(request.edges.size()));
    // Labels that are not in the layout need room between the ranks.
    QByteArray dot = QByteArray("digraph evolution {\n  graph [nodesep=0.3, ranksep=") +
                     (labels ? "0.35, " : "0.9, ") +
                     dotGraphAttributes(static_cast<int>(request.edges.size())).toUtf8() +
                     "];\n  node [shape=box, fixedsize=true, label=\"\"];\n";
    for (std::size_t i = 0; i < request.nodeSizes.size(); ++i) {
        dot += "  " + QByteArray::number(i) + " [width=" + inches(request.nodeSizes[i].width()) +
               ", height=" + inches(request.nodeSizes[i].height()) + "];\n";
    }
    for (const LayoutEdge& e : request.edges) {
        dot += "  " + QByteArray::number(e.from) + " -> " + QByteArray::number(e.to);
        if (labels && !e.labelSize.isEmpty()) {
            dot += " [label=<" + labelBox(e.labelSize) + ">]";
        }
        dot += ";\n";
    }
    return dot + "}\n";
}

LayoutResult readLayout(const LayoutRequest& request, const QByteArray& json) {
    LayoutResult result;
    QJsonParseError error{};
    const QJsonObject graph = QJsonDocument::fromJson(json, &error).object();
    const QJsonArray objects = graph.value(QLatin1String("objects")).toArray();
    const std::size_t count = request.nodeSizes.size();
    // Text that does not parse gives an empty object, so the parse error is checked as well as the
    // count: a request without nodes would pass the count alone. More objects than nodes are
    // accepted.
    if (error.error != QJsonParseError::NoError ||
        static_cast<std::size_t>(objects.size()) < count) {
        result.whyNot = QStringLiteral("Graphviz の出力を読めません。");
        return result;
    }
    // The bounding box as "left,bottom,right,top".
    const QStringList box = graph.value(QLatin1String("bb")).toString().split(u',');
    if (box.size() != 4) {
        result.whyNot = QStringLiteral("Graphviz の出力を読めません。");
        return result;
    }
    const QPointF low(box[0].toDouble(), box[1].toDouble());
    const QPointF high(box[2].toDouble(), box[3].toDouble());
    // Graphviz counts y upwards, the scene downwards, so y is measured from the top edge. With a
    // box of "0,0,200,100" the point (50, 80) becomes (50, 20).
    const auto toScene = [&](QPointF p) { return QPointF(p.x() - low.x(), high.y() - p.y()); };

    GraphLayout layout;
    layout.bounds = QRectF(0, 0, high.x() - low.x(), high.y() - low.y());
    layout.nodeCentres.resize(count);
    for (const QJsonValue& value : objects) {
        const QJsonObject node = value.toObject();
        const auto id = static_cast<std::size_t>(node.value(QLatin1String("_gvid")).toInt());
        // Objects beyond the nodes are skipped; a negative id turns into a huge number in the cast
        // and is skipped too.
        if (id < count) {
            layout.nodeCentres[id] =
                toScene(readPoint(node.value(QLatin1String("pos")).toString()));
        }
    }
    layout.edges.resize(request.edges.size());
    // Edges not marked by the end of the loop get a plain arrow further down.
    std::vector<bool> placed(request.edges.size(), false);
    for (const QJsonValue& value : graph.value(QLatin1String("edges")).toArray()) {
        const QJsonObject edge = value.toObject();
        const auto id = static_cast<std::size_t>(edge.value(QLatin1String("_gvid")).toInt());
        const QString pos = edge.value(QLatin1String("pos")).toString();
        if (id >= request.edges.size() || pos.isEmpty()) {
            continue;
        }
        std::optional<QPointF> tip;
        std::vector<QPointF> points;
        for (const QString& token : pos.split(u' ', Qt::SkipEmptyParts)) {
            // "e," marks the tip of the arrow head, "s," one at the start, which is ignored; the
            // remaining tokens are the points of the curve.
            if (token.startsWith(QLatin1String("e,"))) {
                tip = toScene(readPoint(QStringView(token).mid(2)));
            } else if (!token.startsWith(QLatin1String("s,"))) {
                points.push_back(toScene(readPoint(token)));
            }
        }
        if (points.empty()) {
            continue;
        }
        PlacedEdge& out = layout.edges[id];
        out.curve.moveTo(points[0]);
        // After the start point each Bézier piece takes three points: 7 points make two pieces,
        // from i = 1 and i = 4. An incomplete group at the end is left out.
        for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
            out.curve.cubicTo(points[i], points[i + 1], points[i + 2]);
        }
        // The curve ends at the base of the head, and the head covers the rest up to the tip.
        // Without a tip the head stays null.
        if (tip) {
            out.head = QLineF(points.back(), *tip);
        }
        const QString lp = edge.value(QLatin1String("lp")).toString();
        out.labelCentre =
            lp.isEmpty() ? out.curve.pointAtPercent(LabelAlong) : toScene(readPoint(lp));
        placed[id] = true;
    }
    for (std::size_t i = 0; i < request.edges.size(); ++i) {
        if (!placed[i]) {
            const LayoutEdge& e = request.edges[i];
            const auto from = static_cast<std::size_t>(e.from);
            const auto to = static_cast<std::size_t>(e.to);
            layout.edges[i] =
                straightEdge(layout.nodeCentres[from], request.nodeSizes[from],
                             layout.nodeCentres[to], request.nodeSizes[to], e.from == e.to);
            // A loop drawn here may reach past Graphviz's box.
            layout.bounds |= layout.edges[i].curve.boundingRect().adjusted(-4, -4, 4, 4);
        }
    }
    // Comes last, because it measures the plain arrows as well and replaces the bounds.
    if (request.options.packParts) {
        arrangeParts(layout, request.nodeSizes, request.edges);
    }
    result.layout = std::move(layout);
    return result;
}

// Blocks the calling thread for up to timeLimitMs; LayoutRun is the way to go on working
// meanwhile.
LayoutResult layoutGraph(const LayoutRequest& request, int timeLimitMs) {
    QProcess process;
    if (!startDot(process, request)) {
        return notInstalled();
    }
    if (!process.waitForFinished(timeLimitMs)) {
        process.kill();
        // Waits for the killed process to end, so that it is not still running when the QProcess
        // is destroyed.
        process.waitForFinished();
        LayoutResult result;
        result.tooLarge = true;
        return result;
    }
    return resultOf(process, request);
}

LayoutRun::LayoutRun(QObject* parent) : QObject(parent) {}

LayoutRun::~LayoutRun() {
    // After this the callback can no longer be called, so it may refer to things that go away
    // together with the run.
    cancel();
}

qint64 LayoutRun::processId() const {
    return process_ ? process_->processId() : 0;
}

// Ends the current run without calling its callback; does nothing when none is running.
void LayoutRun::cancel() {
    if (!process_) {
        return;
    }
    // Cleared first, so the run counts as idle from here on.
    QProcess* process = std::exchange(process_, nullptr);
    // The kill below makes the process report that it finished; without this, that would reach
    // finish() and be taken for a result.
    process->disconnect(this);
    // start() makes the timer before the process, so it exists whenever there is a process.
    limit_->stop();
    // Killed at once, and reaped when the system reports it rather than
    // waited for here; one still unreaped when the run goes is reaped by
    // its destructor, which after a kill takes no time.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
    done_ = nullptr;
}

// `done` is called at most once, and not at all when the run is cancelled or started again before
// it ends.
void LayoutRun::start(LayoutRequest request, std::function<void(LayoutResult)> done) {
    cancel();
    request_ = std::move(request);
    done_ = std::move(done);
    // Made at the first start and used again by later ones.
    if (!limit_) {
        limit_ = new QTimer(this);
        limit_->setSingleShot(true);
        connect(limit_, &QTimer::timeout, this, [this] {
            LayoutResult result;
            result.tooLarge = true;
            // Taken out first, as cancel() drops done_. It is called last, when the run is idle,
            // so the callback may start a new one.
            auto report = std::move(done_);
            cancel();
            if (report) {
                report(result);
            }
        });
    }
    // A run that ends is disconnected from this one (cancel()), so whatever
    // these hear is the current process's.
    process_ = new QProcess(this);
    QProcess* process = process_;
    // Connected before the program is started, so that an early failure is heard too.
    connect(process, &QProcess::finished, this,
            [this, process] { finish(resultOf(*process, request_)); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        // Other errors are left to `finished`: a crash emits both signals, and handling it here as
        // well would report it twice.
        if (e == QProcess::FailedToStart) {
            LayoutResult result;
            result.whyNot = process->errorString();
            finish(std::move(result));
        }
    });
    if (!startDot(*process, request_)) {
        // Reported once this call has returned, unless a newer run came first.
        QTimer::singleShot(0, this, [this, process] {
            // The pointer is only compared, not followed, since the process may have been replaced
            // by then.
            if (process == process_) {
                finish(notInstalled());
            }
        });
        return;
    }
    limit_->start(timeLimitMs_);
}

// The common end of a run that was not cancelled or timed out: a result, a failed start or a
// missing program.
void LayoutRun::finish(LayoutResult result) {
    if (limit_) {
        limit_->stop();
    }
    if (process_) {
        // Deleted later, because this can be called from one of the process's own signals.
        process_->deleteLater();
        process_ = nullptr;
    }
    // Emptied before the call, so a callback that calls start() sets a new done_ that nothing here
    // clears afterwards.
    if (auto done = std::exchange(done_, nullptr)) {
        done(std::move(result));
    }
}

} // namespace mokorin::ui
