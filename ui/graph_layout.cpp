#include "ui/graph_layout.h"

#include <QByteArray>
#include <QtMath>

#include <gvc.h>
#include <gvplugin.h>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define MKC_HAVE_DLOPEN 1
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>

namespace mokorin::ui {

namespace {

// Graphviz's C interface takes char* for strings it only reads.
char* text(const char* s) {
    return const_cast<char*>(s);
}

// The dot layout plugin, loaded once by its own file name and handed to each
// context as a built-in. Graphviz's usual plugin search needs a configuration
// file that only the package's install script writes; this way no such file
// is read and no other plugin (fonts, GTK) is loaded.
gvplugin_library_t* dotLayoutLibrary() {
#ifdef MKC_HAVE_DLOPEN
    static gvplugin_library_t* const library = []() -> gvplugin_library_t* {
        const QByteArray file =
            QByteArrayLiteral("libgvplugin_dot_layout.so." MKC_GRAPHVIZ_PLUGIN_VERSION);
        for (const QByteArray& path : {QByteArray(MKC_GRAPHVIZ_PLUGIN_DIR "/") + file, file}) {
            // Never closed: the plugin's code is in use as long as the program runs.
            if (void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL)) {
                return static_cast<gvplugin_library_t*>(
                    dlsym(handle, "gvplugin_dot_layout_LTX_library"));
            }
        }
        return nullptr;
    }();
    return library;
#else
    return nullptr;
#endif
}

struct ContextDeleter {
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};
using Context = std::unique_ptr<GVC_t, ContextDeleter>;

Context makeContext() {
    if (gvplugin_library_t* dot = dotLayoutLibrary()) {
        // Graphviz keeps a pointer to this list for the context's life.
        static lt_symlist_t builtins[] = {{"gvplugin_dot_layout_LTX_library", nullptr},
                                          {nullptr, nullptr}};
        builtins[0].address = dot;
        return Context(gvContextPlugins(builtins, 0));
    }
    // Graphviz's own search, through its configuration file.
    return Context(gvContext());
}

struct GraphDeleter {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};

// Frees the layout's records before the graph goes.
class LayoutGuard {
  public:
    LayoutGuard(GVC_t* context, Agraph_t* graph) : context_(context), graph_(graph) {}
    LayoutGuard(const LayoutGuard&) = delete;
    LayoutGuard& operator=(const LayoutGuard&) = delete;
    ~LayoutGuard() { gvFreeLayout(context_, graph_); }

  private:
    GVC_t* context_;
    Agraph_t* graph_;
};

QString* errorSink = nullptr;

int collectMessage(char* message) {
    if (errorSink) {
        *errorSink += QString::fromUtf8(message);
    }
    return 0;
}

// Graphviz reports through a process-wide hook; this routes it to one
// layout's string for as long as the layout runs.
class MessageCapture {
  public:
    explicit MessageCapture(QString* sink) : previous_(agseterrf(collectMessage)) {
        errorSink = sink;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    ~MessageCapture() {
        errorSink = nullptr;
        agseterrf(previous_);
    }

  private:
    agusererrf previous_;
};

QByteArray inches(double points) {
    return QByteArray::number(points / 72.0, 'f', 4);
}

// An empty box of exactly the label's size: the text is drawn by Qt, which
// also measured it, so Graphviz needs no fonts.
QByteArray labelBox(QSizeF size) {
    return QByteArrayLiteral("<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" "
                             "CELLPADDING=\"0\"><TR><TD FIXEDSIZE=\"TRUE\" WIDTH=\"") +
           QByteArray::number(qCeil(size.width())) + QByteArrayLiteral("\" HEIGHT=\"") +
           QByteArray::number(qCeil(size.height())) + QByteArrayLiteral("\"></TD></TR></TABLE>");
}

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
    const auto root = [&parent](std::size_t v) {
        while (parent[v] != v) {
            v = parent[v] = parent[parent[v]];
        }
        return v;
    };
    for (const LayoutEdge& e : edges) {
        parent[root(static_cast<std::size_t>(e.from))] = root(static_cast<std::size_t>(e.to));
    }
    // Parts numbered in the order of their first node.
    std::vector<int> partOfRoot(count, -1);
    std::vector<int> partOf(count);
    std::vector<QRectF> extent;
    for (std::size_t v = 0; v < count; ++v) {
        int& part = partOfRoot[root(v)];
        if (part < 0) {
            part = static_cast<int>(extent.size());
            extent.emplace_back();
        }
        partOf[v] = part;
        const QSizeF size = nodeSizes[v];
        extent[static_cast<std::size_t>(part)] |=
            QRectF(layout.nodeCentres[v] - QPointF(size.width(), size.height()) / 2, size);
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const PlacedEdge& placed = layout.edges[i];
        QRectF& r =
            extent[static_cast<std::size_t>(partOf[static_cast<std::size_t>(edges[i].from)])];
        r |= placed.curve.boundingRect();
        if (!placed.head.isNull()) {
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
    const qreal rowWidth = std::max(widest, std::sqrt(area) * 1.5);
    std::vector<QPointF> shift(extent.size());
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    qreal right = 0;
    for (std::size_t p = 0; p < extent.size(); ++p) {
        const QRectF& r = extent[p];
        if (x > 0 && x + r.width() > rowWidth) {
            x = 0;
            y += rowHeight + PartGap;
            rowHeight = 0;
        }
        shift[p] = QPointF(x, y) - r.topLeft();
        x += r.width() + PartGap;
        right = std::max(right, x - PartGap);
        rowHeight = std::max(rowHeight, r.height());
    }
    for (std::size_t v = 0; v < count; ++v) {
        layout.nodeCentres[v] += shift[static_cast<std::size_t>(partOf[v])];
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const QPointF d =
            shift[static_cast<std::size_t>(partOf[static_cast<std::size_t>(edges[i].from)])];
        PlacedEdge& placed = layout.edges[i];
        placed.curve.translate(d);
        placed.head.translate(d);
        placed.labelCentre += d;
    }
    layout.bounds = QRectF(0, 0, right, y + rowHeight);
}

} // namespace

std::optional<GraphLayout> layoutGraph(const std::vector<QSizeF>& nodeSizes,
                                       const std::vector<LayoutEdge>& edges,
                                       const LayoutOptions& options, QString* whyNot) {
    QString messages;
    const MessageCapture capture(&messages);
    const Context context = makeContext();
    if (!context) {
        if (whyNot) {
            *whyNot = messages;
        }
        return std::nullopt;
    }
    const std::unique_ptr<Agraph_t, GraphDeleter> graph(
        agopen(text("evolution"), Agdirected, nullptr));
    Agraph_t* g = graph.get();

    agattr(g, AGRAPH, text("nodesep"), text("0.3"));
    agattr(g, AGRAPH, text("ranksep"), text("0.35"));
    agattr(g, AGNODE, text("shape"), text("box"));
    agattr(g, AGNODE, text("fixedsize"), text("true"));
    agattr(g, AGNODE, text("label"), text(""));
    Agsym_t* width = agattr(g, AGNODE, text("width"), text("0.75"));
    Agsym_t* height = agattr(g, AGNODE, text("height"), text("0.5"));
    Agsym_t* label = agattr(g, AGEDGE, text("label"), text(""));

    std::vector<Agnode_t*> nodes;
    nodes.reserve(nodeSizes.size());
    for (std::size_t i = 0; i < nodeSizes.size(); ++i) {
        std::string name = std::to_string(i);
        Agnode_t* n = agnode(g, name.data(), 1);
        agxset(n, width, inches(nodeSizes[i].width()).data());
        agxset(n, height, inches(nodeSizes[i].height()).data());
        nodes.push_back(n);
    }
    std::vector<Agedge_t*> links;
    links.reserve(edges.size());
    for (const LayoutEdge& e : edges) {
        // No name: parallel edges (a condition and a stone to the same pet)
        // stay separate.
        Agedge_t* link = agedge(g, nodes.at(static_cast<std::size_t>(e.from)),
                                nodes.at(static_cast<std::size_t>(e.to)), nullptr, 1);
        if (!e.labelSize.isEmpty()) {
            QByteArray box = labelBox(e.labelSize);
            char* html = agstrdup_html(g, box.data());
            agxset(link, label, html);
            agstrfree(g, html);
        }
        links.push_back(link);
    }

    if (gvLayout(context.get(), g, "dot") != 0) {
        if (whyNot) {
            *whyNot = messages.trimmed();
        }
        return std::nullopt;
    }
    const LayoutGuard laidOut(context.get(), g);

    const boxf bb = GD_bb(g);
    const auto toScene = [&bb](pointf p) { return QPointF(p.x - bb.LL.x, bb.UR.y - p.y); };
    GraphLayout layout;
    layout.bounds = QRectF(0, 0, bb.UR.x - bb.LL.x, bb.UR.y - bb.LL.y);
    layout.nodeCentres.reserve(nodes.size());
    for (Agnode_t* n : nodes) {
        layout.nodeCentres.push_back(toScene(ND_coord(n)));
    }
    layout.edges.reserve(links.size());
    for (Agedge_t* link : links) {
        PlacedEdge placed;
        if (const splines* spl = ED_spl(link)) {
            for (int b = 0; b < spl->size; ++b) {
                const bezier& curve = spl->list[b];
                if (curve.size == 0) {
                    continue;
                }
                placed.curve.moveTo(toScene(curve.list[0]));
                for (int i = 1; i + 2 < curve.size; i += 3) {
                    placed.curve.cubicTo(toScene(curve.list[i]), toScene(curve.list[i + 1]),
                                         toScene(curve.list[i + 2]));
                }
                if (curve.eflag) {
                    placed.head = QLineF(toScene(curve.list[curve.size - 1]), toScene(curve.ep));
                }
            }
        }
        if (const textlabel_t* l = ED_label(link)) {
            placed.labelCentre = toScene(l->pos);
        }
        layout.edges.push_back(placed);
    }
    if (options.packParts) {
        arrangeParts(layout, nodeSizes, edges);
    }
    return layout;
}

} // namespace mokorin::ui
