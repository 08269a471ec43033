/*
 * Draws the pets' evolutions as a laid-out picture or an indented tree, following the document as
 * it changes. Document changes and the wholeFile_ and stones_ boxes lead to refresh(), which
 * builds a graph and, when it differs from the one last requested, hands it to run_; showLayout()
 * later turns the result into a new scene. When the graph is the same, just the mark of the
 * current pet moves. The tree comes straight from the graph and waits for no layout. A click in
 * either goes through choose() into the document, whose change signal leads back to refresh().
 */
#include "ui/evolution_graph_window.h"

#include "document/pet_document.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"
#include "frames/picture_loader.h"
#include "io/error_text.h"
#include "io/file_io.h"
#include "ui/crisp_frame.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/single_view.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace mokorin::ui {

namespace {

const QString Caption = QStringLiteral("進化の系統図");

// Clears itself when the window is destroyed, so current() then gives null rather than a stale
// pointer.
QPointer<EvolutionGraphWindow> openWindow;

// The whole scene at one scene pixel per pixel, on white.
Result<QByteArray> encodeScene(QGraphicsScene& scene, bool svg) {
    // The scene's rectangle need not begin at (0, 0); rendering from `source` to `target` moves
    // its corner to the picture's origin.
    const QRectF source = scene.sceneRect();
    const QSize size = source.size().toSize();
    const QRectF target(0, 0, size.width(), size.height());
    if (svg) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(target);
        generator.setTitle(Caption);
        QPainter painter(&generator);
        painter.fillRect(target, Qt::white);
        scene.render(&painter, target, source);
        // The generator writes its output when painting ends, so this must come before `bytes` is
        // returned.
        painter.end();
        return bytes;
    }
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the scene does not paint its whole ground.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, target, source);
    painter.end();
    return encodePicture(image, "png");
}

} // namespace

EvolutionGraphWindow::EvolutionGraphWindow(PetDocument& doc, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(doc), dialogs_(dialogs) {
    setObjectName(QStringLiteral("EvolutionGraphWindow"));
    setFont(japaneseFont());
    setWindowTitle(Caption);

    wholeFile_ = new QCheckBox(QStringLiteral("ファイル全体"), this);
    wholeFile_->setObjectName(QStringLiteral("chkWholeFile"));
    stones_ = new QCheckBox(QStringLiteral("ライフストーンの進化"), this);
    stones_->setObjectName(QStringLiteral("chkStones"));
    listMode_ = new QCheckBox(QStringLiteral("一覧"), this);
    listMode_->setObjectName(QStringLiteral("chkList"));
    labels_ = new QCheckBox(QStringLiteral("条件を表示"), this);
    labels_->setObjectName(QStringLiteral("chkLabels"));
    // Set before the signals are connected: showLabels() walks scene_, which is still null here.
    labels_->setChecked(true);
    save_ = new QPushButton(QStringLiteral("画像として保存..."), this);
    save_->setObjectName(QStringLiteral("cmdSaveImage"));
    view_ = new QGraphicsView(this);
    view_->setObjectName(QStringLiteral("graphView"));
    view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->setBackgroundBrush(Qt::white);
    // Needs view_ to exist, as it installs event filters on the view and its viewport.
    addViewControls();
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("treeFamily"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("ペット"), QStringLiteral("進化のしかた")});
    list_->setIconSize(QSize(FrameSide * 2, FrameSide * 2));
    // Spares the tree from measuring each row, which counts when the whole file is listed.
    list_->setUniformRowHeights(true);
    list_->setIndentation(12);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(view_);
    stack_->addWidget(list_);

    // Over the last picture while the next one is laid out.
    busy_ = new QFrame(view_);
    busy_->setObjectName(QStringLiteral("busyLayout"));
    busy_->setAutoFillBackground(true);
    auto* busyRow = new QHBoxLayout(busy_);
    busyRow->addWidget(new QLabel(QStringLiteral("配置中…"), busy_));
    auto* spinner = new QProgressBar(busy_);
    // An empty range makes the bar run without end, as the layout reports no progress.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(80);
    busyRow->addWidget(spinner);
    // It lies in no layout, being a child laid over the view; refresh() gives it its size.
    busy_->move(8, 8);
    busy_->hide();

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    showList_ = new QPushButton(QStringLiteral("一覧で見る"), this);
    showList_->setObjectName(QStringLiteral("cmdShowList"));
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(message_, 1);
    messageRow->addWidget(showList_);
    message_->hide();
    showList_->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(wholeFile_);
    bar->addWidget(stones_);
    bar->addWidget(labels_);
    bar->addWidget(listMode_);
    bar->addStretch();
    bar->addWidget(save_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addLayout(messageRow);
    column->addWidget(stack_, 1);
    resize(760, 560);

    run_ = new LayoutRun(this);

    connect(wholeFile_, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(stones_, &QCheckBox::toggled, this, [this] { refresh(); });
    // clicked comes from the user alone, while toggled also follows setChecked() in code; so only
    // a choice made by hand stops chooseStonesDefault() from setting the box.
    connect(stones_, &QCheckBox::clicked, this, [this] { stonesChosen_ = true; });
    connect(labels_, &QCheckBox::toggled, this, &EvolutionGraphWindow::showLabels);
    connect(listMode_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // Uses wanted_, not shown_: the list can show the newest graph while its picture is
            // still being laid out. While the list is hidden refresh() does not fill it, so it
            // must be filled on each switch.
            fillList(wanted_);
            showList_->hide();
        }
        stack_->setCurrentWidget(on ? static_cast<QWidget*>(list_) : view_);
        save_->setEnabled(!on);
        labels_->setEnabled(!on); // the list always says how
    });
    connect(showList_, &QPushButton::clicked, listMode_, [this] { listMode_->setChecked(true); });
    const auto chooseRow = [this](QTreeWidgetItem* item) {
        // The row of a missing target carries no number, so toInt() gives 0 and the row does
        // nothing. The number is copied out before choose(), which can lead back to fillList() and
        // delete `item`.
        if (const int pet = item->data(0, Qt::UserRole).toInt(); pet > 0) {
            choose(pet);
        }
    };
    connect(list_, &QTreeWidget::itemActivated, this, chooseRow);
    connect(list_, &QTreeWidget::itemClicked, this, chooseRow);
    connect(save_, &QPushButton::clicked, this, &EvolutionGraphWindow::saveImage);
    // An edit of an evolution may add or remove an edge, or change a label;
    // refresh() finds out cheaply whether the drawing changes. Other fields
    // (a weight, a record length written by a save) are not in the drawing.
    connect(&doc_, &PetDocument::changed, this, [this](const DocumentChange& change) {
        using C = DocumentChange;
        // Forced, because the pictures are not part of the graph's comparison: another table with
        // the same evolutions would compare equal and keep the old frames. The stones box is set
        // first, since refresh() reads it.
        if (change.has(C::Table)) {
            chooseStonesDefault();
            refresh(true);
            return;
        }
        if (change.has(C::Count) || change.has(C::CurrentPet) ||
            (change.has(C::Params) && touchesEvolution(change.first, change.last))) {
            refresh();
        }
        // Reaches the scene shown now; if a layout is running, its scene will take the pictures
        // from the table when it is filled.
        change.forEachSlot([&](int slot) { updatePicture(change.pet, slot); });
    });
    // An empty scene until the first layout ends, so that node(), markCurrent() and showLabels()
    // have one to walk.
    scene_ = new QGraphicsScene(this);
    view_->setScene(scene_);
    chooseStonesDefault();
    refresh(true);
}

void EvolutionGraphWindow::chooseStonesDefault() {
    if (stonesChosen_) {
        return;
    }
    const PetTable& table = doc_.pets();
    // Traced with the stones included whatever the box says, since the question is whether the
    // stones that join this family are worth showing.
    const std::vector<int> family = familyOf(table, doc_.currentPet(), Stones::Included);
    const QSignalBlocker quiet(stones_); // the caller lays out
    stones_->setChecked(!stonesAsAtStartup(table, family));
}

void EvolutionGraphWindow::showLabels() {
    const bool shown = labels_->isChecked();
    for (QGraphicsItem* item : scene_->items()) {
        if (auto* edge = qgraphicsitem_cast<EdgeItem*>(item); edge && edge->label()) {
            edge->label()->setVisible(shown);
        }
    }
}

bool EvolutionGraphWindow::isLayingOut() const {
    return run_->isRunning();
}

qint64 EvolutionGraphWindow::layoutProcessId() const {
    return run_->processId();
}

void EvolutionGraphWindow::setLayoutTimeLimit(int milliseconds) {
    run_->setTimeLimit(milliseconds);
}

EvolutionGraphWindow* EvolutionGraphWindow::showSingle(PetDocument& doc, UserDialogs& dialogs,
                                                       QWidget* parent) {
    // The window keeps its document by reference for life, so one open on another document cannot
    // be turned to this one. Deleting it also clears openWindow.
    if (openWindow && &openWindow->doc_ != &doc) {
        delete openWindow.data();
    }
    static QSize size; // the size it had last, for the run
    return showSingleView(openWindow, parent, size, [&] {
        auto* window = new EvolutionGraphWindow(doc, dialogs, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Without an owner to take it along, it goes with the document.
        connect(&doc, &QObject::destroyed, window, [window] { delete window; });
        return window;
    });
}

EvolutionGraphWindow* EvolutionGraphWindow::current() {
    return openWindow.data();
}

// Walks every item of the scene, arrows and labels included, so a call costs more as the picture
// grows.
PetNodeItem* EvolutionGraphWindow::node(int pet) const {
    for (QGraphicsItem* item : scene_->items()) {
        auto* n = qgraphicsitem_cast<PetNodeItem*>(item);
        if (n && n->pet() == pet) {
            return n;
        }
    }
    return nullptr;
}

void EvolutionGraphWindow::refresh(bool force) {
    const PetTable& table = doc_.pets();
    const int currentPet = doc_.currentPet();
    const bool whole = wholeFile_->isChecked();
    const Stones stones = stones_->isChecked() ? Stones::Included : Stones::Left;
    std::vector<int> pets;
    if (whole) {
        // Pets are numbered from 1: a count of 3 gives 1, 2, 3. A negative count is held at 0, as
        // the cast would make it a huge size.
        pets.resize(static_cast<std::size_t>(std::max(0, doc_.petCount())));
        std::iota(pets.begin(), pets.end(), 1);
        setWindowTitle(QStringLiteral("%1 - ファイル全体（%2系統）")
                           .arg(Caption)
                           .arg(families(table, stones).size()));
    } else {
        pets = familyOf(table, currentPet, stones);
        setWindowTitle(QStringLiteral("%1 - ペット%2").arg(Caption).arg(currentPet));
    }
    EvolutionGraph graph = evolutionGraphOf(table, pets, stones);
    // The list is built only while it shows: it costs a row per pet.
    if (listMode_->isChecked()) {
        fillList(graph);
    }
    // Compared with the graph last requested, not the one drawn: an equal graph lets a running
    // layout finish instead of starting it again. The mark then moves in the present scene, and
    // the coming one reads the current pet when it is filled.
    if (requested_ && !force && graph == wanted_) {
        markCurrent();
        return;
    }
    // The newest request alone is laid out: starting it ends the one before.
    requested_ = true;
    wanted_ = graph;
    busy_->adjustSize();
    busy_->show();
    busy_->raise();
    // Made before the next statement moves `graph` into the callback; wanted_ has its own copy by
    // now.
    LayoutRequest request = layoutRequestFor(graph, whole);
    run_->start(std::move(request), [this, graph = std::move(graph)](LayoutResult result) {
        showLayout(graph, std::move(result));
    });
}

void EvolutionGraphWindow::showLayout(const EvolutionGraph& graph, LayoutResult result) {
    busy_->hide();
    // A new scene, the old one deleted later: a click on one of its nodes
    // may be what brought us here.
    auto* scene = new QGraphicsScene(this);
    const bool drawn = result.layout.has_value();
    if (drawn) {
        // Pictures and current pet are read now, not when the layout was asked for, so edits made
        // meanwhile are in the new scene.
        fillScene(*scene, doc_.pets(), graph, *result.layout, doc_.currentPet());
    }
    // Set even when nothing could be drawn; the scene is then empty and the message says why.
    shown_ = graph;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* n = qgraphicsitem_cast<PetNodeItem*>(item)) {
            connect(n, &PetNodeItem::chosen, this, &EvolutionGraphWindow::choose);
        }
    }
    if (scene_) {
        scene_->deleteLater();
    }
    scene_ = scene;
    view_->setScene(scene_);
    // The labels are items of the scene, so the box's state must be applied anew to each scene.
    showLabels();

    if (result.tooLarge) {
        showMessage(QStringLiteral("大きすぎて配置できません（ペット%1匹、矢印%2本）。")
                        .arg(graph.pets.size())
                        .arg(graph.edges.size()),
                    true);
    } else if (!drawn) {
        showMessage(QStringLiteral("系統図を配置できませんでした。") + result.whyNot, true);
    } else if (shown_.pets.empty()) {
        showMessage(QStringLiteral("表示するペットがありません。"), false);
    } else {
        message_->hide();
        showList_->hide();
    }
    // Null when the layout failed or the pet is not in the picture; the view then stays where it
    // is.
    if (PetNodeItem* n = node(doc_.currentPet())) {
        view_->centerOn(n);
    }
    emit laidOut();
}

void EvolutionGraphWindow::showMessage(const QString& text, bool offerList) {
    message_->setText(text);
    message_->show();
    // No offer to switch to the list when the list is already showing.
    showList_->setVisible(offerList && !listMode_->isChecked());
}

void EvolutionGraphWindow::fillList(const EvolutionGraph& graph) {
    // An indented tree: each pet under the pets it evolves from, roots being
    // the pets nothing in the family evolves into (or, in a cycle, its
    // smallest pet); a pet met again is a leaf that says so.
    const PetTable& table = doc_.pets();
    const int currentPet = doc_.currentPet();
    // Points into graph.edges, which must stay unchanged until this method returns.
    std::map<int, std::vector<const ShownEdge*>> out;
    std::map<int, int> incoming;
    for (const ShownEdge& e : graph.edges) {
        out[e.from].push_back(&e);
        // A pet that evolves into itself can still be a root: with 5→5 alone, 5 opens a tree and
        // appears once more beneath itself as a leaf. A missing target gets no tree of its own, so
        // it needs no count.
        if (e.from != e.to && !e.dangling) {
            ++incoming[e.to];
        }
    }
    list_->setUpdatesEnabled(false);
    list_->clear();
    std::set<int> placed;
    QTreeWidgetItem* currentItem = nullptr;
    const auto makeItem = [&](int pet, bool missing, bool again, const QString& ways) {
        auto* item = new QTreeWidgetItem;
        QString text = QStringLiteral("ペット%1").arg(pet);
        if (missing) {
            // Its number lies above the count, so the table is not read for a frame, and no number
            // is stored for chooseRow.
            text += QStringLiteral("（ありません）");
            item->setForeground(0, QColor(0xd0, 0x10, 0x10));
        } else {
            if (again) {
                text += QStringLiteral("（上に既出）");
            }
            item->setIcon(0, frameIcon(frameOf(table.PetImage[static_cast<std::size_t>(pet)], 0)));
            item->setData(0, Qt::UserRole, pet);
            // Only the full entry is bold and selected, not the later leaves that repeat the pet.
            if (pet == currentPet && !again) {
                QFont bold = item->font(0);
                bold.setBold(true);
                item->setFont(0, bold);
                currentItem = item;
            }
        }
        item->setText(0, text);
        item->setText(1, ways);
        return item;
    };
    // Depth first in the order the rows are shown, without recursion (a chain
    // of 500 pets is 500 levels): a pet's first row is its full entry, so
    // 「上に既出」 always points up.
    const auto grow = [&](int root) {
        auto* top = makeItem(root, false, false, QString());
        // Placed before its arrows are followed, so that one leading back to the root becomes a
        // leaf.
        placed.insert(root);
        list_->addTopLevelItem(top);
        std::vector<std::pair<QTreeWidgetItem*, const ShownEdge*>> todo;
        const auto pushChildren = [&](QTreeWidgetItem* parent, int pet) {
            const auto found = out.find(pet);
            if (found != out.end()) {
                // Reversed, so that the first arrow is taken first.
                for (auto e = found->second.rbegin(); e != found->second.rend(); ++e) {
                    todo.emplace_back(parent, *e);
                }
            }
        };
        pushChildren(top, root);
        while (!todo.empty()) {
            const auto [parent, e] = todo.back();
            todo.pop_back();
            // Decided when the arrow is taken, not when it is pushed. With arrows 1→2, 1→3 and 2→3
            // in that order, 3 gets its full row under 2, and the later row under 1 is the repeat.
            const bool again = !e->dangling && placed.count(e->to) > 0;
            auto* child = makeItem(e->to, e->dangling, again, e->labels.join(QStringLiteral("、")));
            parent->addChild(child);
            // Each pet is expanded once, which is what ends the loop in a cycle.
            if (!e->dangling && !again) {
                placed.insert(e->to);
                pushChildren(child, e->to);
            }
        }
    };
    for (const int pet : graph.pets) {
        if (incoming.count(pet) == 0 && placed.count(pet) == 0) {
            grow(pet);
        }
    }
    // Must follow the first pass, or a pet that belongs under a root could open a tree of its own.
    // For 4→5→4 both have an arrow coming in, so 4, the smaller, becomes the root, with 5 below it
    // and 4 again as a leaf.
    for (const int pet : graph.pets) { // cycles with no way in
        if (placed.count(pet) == 0) {
            grow(pet);
        }
    }
    list_->expandAll();
    // A long chain indents far: its ways must still be in sight.
    list_->resizeColumnToContents(0);
    // Fitted widths of 90 and 500 become 120 and 320.
    list_->setColumnWidth(0, std::clamp(list_->columnWidth(0), 120, 320));
    if (currentItem) {
        // Selecting a row in code emits neither itemClicked nor itemActivated, so this does not
        // call choose() again.
        list_->setCurrentItem(currentItem);
        list_->scrollToItem(currentItem);
    }
    list_->setUpdatesEnabled(true);
}

void EvolutionGraphWindow::markCurrent() {
    const int currentPet = doc_.currentPet();
    for (QGraphicsItem* item : scene_->items()) {
        if (auto* n = qgraphicsitem_cast<PetNodeItem*>(item)) {
            // Set on every node, so the former mark is cleared in the same pass.
            n->setCurrent(!n->missing() && n->pet() == currentPet);
            if (n->isCurrent()) {
                // Scrolls no further than needed, unlike the centring after a new layout, so a
                // click on a pet in sight does not make the picture jump.
                view_->ensureVisible(n);
            }
        }
    }
}

void EvolutionGraphWindow::updatePicture(int pet, int slot) {
    // A node shows the front frame alone; edits to other slots change nothing in the drawing.
    if (slot != 0) {
        return;
    }
    if (PetNodeItem* n = node(pet); n && !n->missing()) {
        n->setPicture(nodePicture(doc_.pets(), pet));
    }
}

void EvolutionGraphWindow::choose(int pet) {
    // The document comes first, so whoever hears petChosen finds the pet already current.
    doc_.setCurrentPet(pet);
    emit petChosen(pet);
}

void EvolutionGraphWindow::saveImage() {
    const std::optional<QString> path = dialogs_.saveGraphPicture(
        this, wholeFile_->isChecked()
                  ? QStringLiteral("evolution-all.png")
                  : QStringLiteral("evolution-pet%1.png").arg(doc_.currentPet()));
    if (!path) {
        return;
    }
    // The name's ending picks the format: "a.SVG" is written as SVG, any other name as PNG.
    const bool svg = path->endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    // Renders the scene, not the view: zoom and scrolling have no effect, but labels that are
    // switched off stay out of the saved picture.
    const Result<QByteArray> bytes = encodeScene(*scene_, svg);
    const Result<void> saved =
        bytes ? saveFileAtomically(*path, *bytes) : Result<void>(bytes.error());
    if (!saved) {
        dialogs_.showError(this, saveFailedText(*path, saved.error()));
    }
}

} // namespace mokorin::ui
