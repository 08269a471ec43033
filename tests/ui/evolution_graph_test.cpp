// The evolution graph window on a small table with a cycle, parallel edges and
// a target above the count: what it shows, clicks, following the document's
// edits, the whole file, and saving pictures. Graphviz lays out for real.

#include "ui/evolution_graph_window.h"
#include "ui/graph_layout.h"

#include "document/pet_document.h"
#include "frames/frame_edit.h"
#include "io/evolution_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "scripted_dialogs.h"
#include "support/event_loop.h"
#include "support/evolution_tables.h"
#include "support/notice_count.h"
#include "support/stall_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace mokorin;
using namespace mokorin::ui;
using mokorin::test::countNotices;
using mokorin::test::cycleWithStones;
using mokorin::test::longestStall;
using mokorin::test::settle;

namespace {

// Pets 1..8, no life stones unless set:
//   1 → 2 (condition 1), 1 → 3 (condition 3 and stone slot 1, stone No.7),
//   2 → 4 → 2 (a cycle), 3 → 9 (above the count), 5 → 6; 7 and 8 alone.
std::unique_ptr<PetTable> smallTable() {
    auto t = test::evolutionTable(8, {{1, 2},
                                      {1, 3, EdgeKind::Condition, 2},
                                      {1, 3, EdgeKind::LifeStone, 0},
                                      {2, 4, EdgeKind::Condition, 1},
                                      {4, 2},
                                      {3, 9, EdgeKind::Condition, 2},
                                      {5, 6}});
    t->setParamWord(1, lsUseField(0), 7);
    // Pet 2's front frame: one black dot.
    FrameData f = frameOf(t->PetImage[2], 0);
    setFrameDot(f, 3, 5, true);
    putFrame(t->PetImage[2], 0, f);
    return t;
}

// Layouts run in a process of their own: what a test looks at is drawn once
// the window says so.
void waitForLayout(EvolutionGraphWindow* window) {
    if (window->isLayingOut()) {
        QSignalSpy laidOut(window, &EvolutionGraphWindow::laidOut);
        ASSERT_TRUE(laidOut.wait(30000));
    }
}

bool isRed(const QColor& c) {
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

class EvolutionGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc.unobserved().pets = *smallTable();
        doc.unobserved().pets.CurPet = 1;
        window = std::make_unique<EvolutionGraphWindow>(doc, dialogs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        waitForLayout(window.get());
    }

    std::vector<int> nodes(bool missing) const {
        waitForLayout(window.get());
        std::vector<int> found;
        for (QGraphicsItem* item : window->scene()->items()) {
            if (auto* n = qgraphicsitem_cast<PetNodeItem*>(item); n && n->missing() == missing) {
                found.push_back(n->pet());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<int> petNodes() const { return nodes(false); }

    std::vector<const EdgeItem*> edges() const {
        waitForLayout(window.get());
        std::vector<const EdgeItem*> found;
        for (QGraphicsItem* item : window->scene()->items()) {
            if (auto* e = qgraphicsitem_cast<EdgeItem*>(item)) {
                found.push_back(e);
            }
        }
        return found;
    }

    static QString labelOf(const EdgeItem* e) {
        return e->label() ? e->label()->text() : QString();
    }

    // Every arrow runs from its pet to its target with its label beside it,
    // and no pet covers another pet or a label: what goes wrong when a part of the drawing is not
    // moved with the rest.
    void expectSoundDrawing() const {
        std::vector<QRectF> boxes;
        for (QGraphicsItem* item : window->scene()->items()) {
            if (auto* n = qgraphicsitem_cast<PetNodeItem*>(item)) {
                for (const QRectF& other : boxes) {
                    EXPECT_FALSE(other.intersects(n->sceneBoundingRect())) << n->pet();
                }
                boxes.push_back(n->sceneBoundingRect());
            }
        }
        for (const EdgeItem* e : edges()) {
            const ShownEdge& x = e->shown();
            const QPainterPath& path = e->path();
            ASSERT_FALSE(path.isEmpty());
            const QRectF from = window->node(x.from)->sceneBoundingRect().adjusted(-3, -3, 3, 3);
            const QRectF to = window->node(x.to)->sceneBoundingRect().adjusted(-12, -12, 12, 12);
            EXPECT_TRUE(from.contains(path.pointAtPercent(0))) << x.from << " → " << x.to;
            EXPECT_TRUE(to.contains(path.pointAtPercent(1))) << x.from << " → " << x.to;
            ASSERT_TRUE(e->label());
            const QRectF label = e->label()->sceneBoundingRect().adjusted(3, 2, -3, -2);
            for (const QRectF& box : boxes) {
                EXPECT_FALSE(box.intersects(label)) << x.from << " → " << x.to;
            }
            // Beside its own arrow, over every arrow.
            EXPECT_TRUE(path.boundingRect().adjusted(-8, -8, 8, 8).intersects(label))
                << x.from << " → " << x.to;
            EXPECT_GT(e->label()->zValue(), e->zValue());
        }
    }

    void click(int pet) {
        waitForLayout(window.get());
        PetNodeItem* n = window->node(pet);
        ASSERT_TRUE(n);
        QGraphicsView* view = window->view();
        view->ensureVisible(n);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(n->pos()));
    }

    PetDocument doc;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<EvolutionGraphWindow> window;
};

} // namespace

TEST_F(EvolutionGraphTest, ShowsTheFamilyWithLabelsAndTheFaultsInRed) {
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("進化の系統図")));
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(nodes(true), (std::vector<int>{9}));
    EXPECT_EQ(window->node(3)->objectName(), QStringLiteral("PetNode(3)"));
    EXPECT_EQ(window->node(9)->objectName(), QStringLiteral("MissingNode(9)"));
    for (const int pet : {1, 2, 3, 4}) {
        EXPECT_EQ(window->node(pet)->isCurrent(), pet == 1) << pet;
        EXPECT_EQ(window->node(pet)->picture(), nodePicture(doc.pets(), pet)) << pet;
    }
    EXPECT_NE(window->node(2)->picture(), window->node(1)->picture());

    // One arrow per pair of pets; a condition and a stone to the same pet
    // share one, a line each.
    const QString cond3 = edgeLabel(doc.pets(), evolutionEdges(doc.pets())[1]);
    struct Row {
        int from, to;
        bool red;
        QStringList labels;
    };
    const Row rows[] = {
        {1, 2, false, {edgeLabel(doc.pets(), evolutionEdges(doc.pets())[0])}},
        {1, 3, false, {cond3, QStringLiteral("ストーン7")}},
        {2, 4, true, {edgeLabel(doc.pets(), evolutionEdges(doc.pets())[3])}},
        {4, 2, true, {edgeLabel(doc.pets(), evolutionEdges(doc.pets())[5])}},
        {3, 9, true, {edgeLabel(doc.pets(), evolutionEdges(doc.pets())[4])}},
    };
    const std::vector<const EdgeItem*> shown = edges();
    ASSERT_EQ(shown.size(), std::size(rows));
    for (const Row& r : rows) {
        const auto it = std::find_if(shown.begin(), shown.end(), [&r](const EdgeItem* e) {
            return e->shown().from == r.from && e->shown().to == r.to;
        });
        ASSERT_NE(it, shown.end()) << r.from << " → " << r.to;
        EXPECT_EQ(isRed((*it)->pen().color()), r.red) << r.from << " → " << r.to;
        EXPECT_EQ(labelOf(*it), r.labels.join(u'\n')) << r.from << " → " << r.to;
    }

    // Evolution reads downward.
    EXPECT_LT(window->node(1)->y(), window->node(2)->y());
    EXPECT_LT(window->node(1)->y(), window->node(3)->y());
    EXPECT_LT(window->node(3)->y(), window->node(9)->y());
    expectSoundDrawing();
}

TEST_F(EvolutionGraphTest, ClickingAPetMakesItCurrent) {
    QSignalSpy chosen(window.get(), &EvolutionGraphWindow::petChosen);
    click(9); // not a pet
    EXPECT_EQ(doc.currentPet(), 1);
    EXPECT_EQ(chosen.count(), 0);

    EXPECT_EQ(countNotices(doc, [this] { click(4); }).notices, 1) << "one notice, PetNo in it";
    EXPECT_EQ(doc.currentPet(), 4);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 4);
    // Pet 4's family: what leads to it and what it leads to; 3 is only a
    // sibling now.
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(window->node(4)->isCurrent());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("ペット4")));
    settle(); // the scene the click landed on goes only now

    click(1);
    EXPECT_EQ(doc.currentPet(), 1);
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EvolutionGraphTest, FollowsTheDocument) {
    const QString what = QStringLiteral("進化するﾍﾟｯﾄ番号");
    // An edge out of the family brings in the pets behind it; undo takes
    // them away.
    doc.setParamWord(4, condField(2, Cond::ShinkaPet), 5, what);
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    doc.history().undo(); // which also moves to pet 4
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 4}));
    doc.setCurrentPet(1);
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3, 4}));

    // A stone's number is its label.
    doc.setParamWord(1, lsUseField(0), 12, QStringLiteral("使用ライフストーン番号"));
    waitForLayout(window.get());
    EXPECT_EQ(window->shown().edges[1].labels.last(), QStringLiteral("ストーン12"));

    // An edit that changes nothing drawn keeps the drawing; a new front frame
    // is painted on the node it belongs to.
    QGraphicsScene* scene = window->scene();
    QPointer<PetNodeItem> two = window->node(2);
    doc.setParamByte(7, Field::Weight, 40, QStringLiteral("体重"));
    doc.setParamByte(2, Field::Weight, 40, QStringLiteral("体重"));
    EXPECT_EQ(window->scene(), scene);
    const QImage before = two->picture();
    doc.setFrame(2, 1, frameOf(doc.pets().PetImage[3], 0), QStringLiteral("コマ"));
    EXPECT_EQ(two->picture(), before);
    doc.setFrame(2, 0, FrameData{}, QStringLiteral("コマ"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->picture(), nodePicture(doc.pets(), 2));
    EXPECT_NE(two->picture(), before);

    // Fewer pets: 4 is now a missing target, so 2 → 4 is red.
    doc.setPetCount(3, QStringLiteral("ペットの総数"));
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nodes(true), (std::vector<int>{4, 9}));

    // Another pet, another family.
    doc.setPetCount(8, QStringLiteral("ペットの総数"));
    doc.setCurrentPet(6);
    EXPECT_EQ(petNodes(), (std::vector<int>{5, 6}));
    EXPECT_TRUE(window->node(6)->isCurrent());

    // A new table is drawn whole, pictures included.
    auto other = smallTable();
    FrameData f{};
    setFrameDot(f, 0, 0, true);
    putFrame(other->PetImage[5], 0, f);
    other->CurPet = 6;
    doc.replaceTable(*other, std::string());
    waitForLayout(window.get());
    EXPECT_EQ(window->node(5)->picture(), nodePicture(*other, 5));
}

TEST_F(EvolutionGraphTest, WholeFileShowsEveryFamily) {
    window->wholeFileBox()->setChecked(true);
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(nodes(true), (std::vector<int>{9}));
    EXPECT_EQ(edges().size(), 6u); // seven evolutions, two of them 1 → 3
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("進化の系統図")));
    // The families are laid out apart and then arranged in rows.
    expectSoundDrawing();

    // Moving to another pet only moves the mark.
    QGraphicsScene* scene = window->scene();
    doc.setCurrentPet(7);
    EXPECT_EQ(window->scene(), scene);
    EXPECT_TRUE(window->node(7)->isCurrent());
    EXPECT_FALSE(window->node(1)->isCurrent());

    window->wholeFileBox()->setChecked(false);
    EXPECT_EQ(petNodes(), (std::vector<int>{7}));
}

TEST_F(EvolutionGraphTest, SavesPngAndSvgAndReportsAFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList& errors = dialogs.errors;
    const QSize size = window->scene()->sceneRect().size().toSize();

    const QString png = dir.filePath(QStringLiteral("graph.png"));
    dialogs.graphPictureAnswers = {png};
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    EXPECT_EQ(QImage(png, "PNG").size(), size);
    EXPECT_EQ(dialogs.graphPictureNames, QStringList{QStringLiteral("evolution-pet1.png")});

    const QString svgPath = dir.filePath(QStringLiteral("graph.SVG"));
    dialogs.graphPictureAnswers = {svgPath};
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("<image")); // the pets' pictures
    EXPECT_TRUE(errors.isEmpty());

    dialogs.graphPictureAnswers = {QString()}; // cancelled: nothing written, nothing said
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty());

    dialogs.graphPictureAnswers = {dir.filePath(QStringLiteral("no-such-folder/graph.png"))};
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("graph.png")));
}

TEST(EvolutionGraphWindowSingle, OneModelessWindowAtATime) {
    PetDocument doc;
    test::ScriptedDialogs dialogs;
    QWidget main;
    main.show();
    QPointer<EvolutionGraphWindow> w = EvolutionGraphWindow::showSingle(doc, dialogs, &main);
    ASSERT_TRUE(w);
    EXPECT_EQ(EvolutionGraphWindow::showSingle(doc, dialogs, &main), w.data());
    EXPECT_EQ(main.findChildren<EvolutionGraphWindow*>().size(), 1);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(w->isVisible());
    waitForLayout(w);
    // A new document's pets all evolve into pet 1 by stone No.1.
    EXPECT_EQ(w->shown().pets, (std::vector<int>{1}));

    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(EvolutionGraphWindow::current(), nullptr);
}

// Three boxes in a line with two labels and an edge skipping a rank.
std::optional<GraphLayout> smallLayout(QString* whyNot) {
    LayoutResult result =
        layoutGraph({{QSizeF(40, 30), QSizeF(60, 20), QSizeF(40, 30)},
                     {{0, 1, QSizeF(50, 12)}, {1, 2, QSizeF()}, {0, 2, QSizeF(30, 12)}},
                     {}});
    if (whyNot) {
        *whyNot = result.whyNot;
    }
    return result.layout;
}

TEST(GraphLayout, PlacesRanksArrowsAndLabels) {
    QString whyNot;
    const std::optional<GraphLayout> layout = smallLayout(&whyNot);
    ASSERT_TRUE(layout) << whyNot.toStdString();
    ASSERT_EQ(layout->nodeCentres.size(), 3u);
    ASSERT_EQ(layout->edges.size(), 3u);
    const auto& c = layout->nodeCentres;
    EXPECT_LT(c[0].y(), c[1].y());
    EXPECT_LT(c[1].y(), c[2].y());
    for (const QPointF& p : c) {
        EXPECT_TRUE(layout->bounds.contains(p));
    }
    // Each arrow ends at its target's box, the head pointing into it.
    const QRectF target(c[2] - QPointF(20, 15), QSizeF(40, 30));
    for (const int e : {1, 2}) {
        const QLineF head = layout->edges[static_cast<std::size_t>(e)].head;
        ASSERT_FALSE(head.isNull());
        EXPECT_LT(QLineF(head.p2(), target.center()).length(),
                  QLineF(head.p1(), target.center()).length());
        EXPECT_TRUE(target.adjusted(-1, -1, 1, 1).contains(head.p2()));
    }
    // A label sits beside its edge, between the ranks it joins.
    const QPointF label = layout->edges[0].labelCentre;
    EXPECT_GT(label.y(), c[0].y());
    EXPECT_LT(label.y(), c[1].y());
}

namespace {

bool processGone(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = status.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z"; // ended, not yet reaped
}

} // namespace

TEST(EvolutionGraphLarge, LaysOutAThreeHundredPetCycleWithoutStallingTheWindow) {
    PetDocument doc;
    doc.replaceTable(*cycleWithStones(300), {});
    test::ScriptedDialogs dialogs;
    QElapsedTimer opening;
    opening.start();
    auto window = std::make_unique<EvolutionGraphWindow>(doc, dialogs);
    window->show();
    const qint64 opened = opening.elapsed();
    EXPECT_TRUE(window->isLayingOut());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("busyLayout"))->isVisible());
    const qint64 stall = longestStall([&] { return !window->isLayingOut(); });
    std::printf("opened in %lld ms; longest stall during the layout %lld ms\n",
                static_cast<long long>(opened), static_cast<long long>(stall));
    EXPECT_FALSE(window->isLayingOut()) << "laid out within a minute";
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("busyLayout"))->isVisible());
    EXPECT_EQ(window->shown().pets.size(), 300u);
    EXPECT_NE(window->node(300), nullptr);
    // Sanitizers slow the window's own work several times over; the goal
    // of 100 ms is the benchmark's, on an optimised build.
    EXPECT_LE(stall, 1000);
}

TEST(EvolutionGraphLarge, ANewPetOrClosingEndsTheLayoutUnderWay) {
    // Pets 1..299 in a cycle with their stones; pet 300 alone.
    auto t = cycleWithStones(299);
    t->PetCount = 300;
    for (int k = 0; k < LifeStoneSlots; ++k) {
        t->setParamWord(300, lsShinkaField(k), 0);
    }
    PetDocument doc;
    doc.replaceTable(*t, {});
    const auto waitGone = [](qint64 pid) {
        QElapsedTimer clock;
        clock.start();
        while (!processGone(pid) && clock.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return processGone(pid);
    };

    test::ScriptedDialogs dialogs;
    auto window = std::make_unique<EvolutionGraphWindow>(doc, dialogs);
    window->show();
    ASSERT_TRUE(window->isLayingOut());
    const qint64 first = window->layoutProcessId();
    ASSERT_GT(first, 0);
    doc.setCurrentPet(300);
    EXPECT_TRUE(waitGone(first)) << "the old layout still runs after 200 ms";
    waitForLayout(window.get());
    EXPECT_EQ(window->shown().pets, std::vector<int>{300});
    EXPECT_NE(window->node(300), nullptr);
    EXPECT_EQ(window->node(1), nullptr);

    doc.setCurrentPet(1);
    ASSERT_TRUE(window->isLayingOut());
    const qint64 second = window->layoutProcessId();
    window.reset();
    EXPECT_TRUE(waitGone(second)) << "a closed window's layout still runs after 200 ms";
}

TEST(EvolutionGraphLarge, TooLongALayoutSaysSoAndOffersTheList) {
    PetDocument doc;
    doc.replaceTable(*cycleWithStones(300), {});
    test::ScriptedDialogs dialogs;
    EvolutionGraphWindow window(doc, dialogs);
    window.setLayoutTimeLimit(1);
    // The stones start left out (all as at start-up); with them, another
    // graph, laid out under the new limit.
    window.stonesBox()->setChecked(true);
    window.show();
    waitForLayout(&window);
    auto* message = window.findChild<QLabel*>(QStringLiteral("lblMessage"));
    auto* offer = window.findChild<QPushButton*>(QStringLiteral("cmdShowList"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("大きすぎて配置できません")))
        << message->text().toStdString();
    ASSERT_TRUE(offer->isVisible());
    offer->click();
    EXPECT_TRUE(window.listBox()->isChecked());
    EXPECT_TRUE(window.familyList()->isVisible());
    EXPECT_EQ(window.familyList()->topLevelItemCount(), 1); // one cycle through every pet
}

TEST_F(EvolutionGraphTest, StonesCanBeLeftOutAndTheFamilyListedAsATree) {
    // Stones back on: 1 → 3 by stone No.7 stays, and 6 → 1 by a stone joins
    // pets 5 and 6 to the family.
    doc.unobserved().pets.setParamWord(6, lsShinkaField(2), 1);
    doc.unobserved().pets.setParamWord(1, condField(2, Cond::ShinkaPet), 0);
    window->stonesBox()->setChecked(false);
    window->stonesBox()->setChecked(true);
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    window->stonesBox()->setChecked(false);
    EXPECT_EQ(petNodes(), (std::vector<int>{1, 2, 4}));
    for (const EdgeItem* e : edges()) {
        EXPECT_FALSE(e->shown().stonesOnly()) << e->shown().from << " → " << e->shown().to;
    }

    // The list: pet 1 at the top, 2 under it, 4 under 2, and 2 again under 4
    // as a leaf that says it was met before.
    window->listBox()->setChecked(true);
    QTreeWidget* list = window->familyList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem* one = list->topLevelItem(0);
    EXPECT_EQ(one->text(0), QStringLiteral("ペット1"));
    ASSERT_EQ(one->childCount(), 1);
    QTreeWidgetItem* two = one->child(0);
    EXPECT_EQ(two->text(0), QStringLiteral("ペット2"));
    EXPECT_EQ(two->text(1), edgeLabel(doc.pets(), evolutionEdges(doc.pets())[0]));
    ASSERT_EQ(two->childCount(), 1);
    QTreeWidgetItem* four = two->child(0);
    ASSERT_EQ(four->childCount(), 1);
    EXPECT_EQ(four->child(0)->text(0), QStringLiteral("ペット2（上に既出）"));
    EXPECT_EQ(four->child(0)->childCount(), 0);

    // Choosing a row goes to that pet.
    list->setCurrentItem(four);
    emit list->itemActivated(four, 0);
    EXPECT_EQ(doc.currentPet(), 4);
}

TEST_F(EvolutionGraphTest, TabReachesEachPetAndEnterGoesThere) {
    QApplication::setActiveWindow(window.get());
    auto* view = window->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QApplication::processEvents();
    std::vector<int> reached;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(view, Qt::Key_Tab);
        auto* node = dynamic_cast<PetNodeItem*>(window->scene()->focusItem());
        ASSERT_NE(node, nullptr) << "tab " << i;
        reached.push_back(node->pet());
    }
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 4}));
    auto* node = dynamic_cast<PetNodeItem*>(window->scene()->focusItem());
    const int pet = node->pet();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(doc.currentPet(), pet);
}

namespace {

void ctrlWheel(QGraphicsView* view, QPoint at, int notches) {
    QWheelEvent wheel(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
}

} // namespace

TEST_F(EvolutionGraphTest, CtrlWheelZoomsAboutThePetUnderThePointer) {
    QGraphicsView* view = window->view();
    QGraphicsScene* scene = window->scene();
    EXPECT_DOUBLE_EQ(window->zoom(), 1.0);
    // Zoomed in until the picture reaches past the view both ways: a
    // picture smaller than the view is centred instead.
    const auto overflows = [&] {
        const QRect shown = view->mapFromScene(scene->sceneRect()).boundingRect();
        return shown.width() > view->viewport()->width() + 8 &&
               shown.height() > view->viewport()->height() + 8;
    };
    for (int i = 0; i < 8 && !overflows(); ++i) {
        ctrlWheel(view, view->viewport()->rect().center(), 1);
    }
    ASSERT_TRUE(overflows());
    // In about a pet and back out about the same point: out alone may stop
    // where the picture ends.
    struct Step {
        int pet;
        int notches;
    };
    const Step steps[] = {{2, 1}, {4, 2}, {3, 1}, {1, 3}};
    const qreal base = window->zoom();
    for (const Step& s : steps) {
        PetNodeItem* n = window->node(s.pet);
        ASSERT_TRUE(n);
        view->ensureVisible(n, 4, 4);
        const QPoint at = view->mapFromScene(n->pos());
        ASSERT_TRUE(view->viewport()->rect().contains(at)) << s.pet;
        for (const int notches : {s.notches, -s.notches}) {
            ctrlWheel(view, at, notches);
            const qreal zoom = notches > 0 ? base * std::pow(1.25, notches) : base;
            EXPECT_NEAR(window->zoom(), zoom, 1e-9) << s.pet << " " << notches;
            EXPECT_LE((view->mapFromScene(n->pos()) - at).manhattanLength(), 2)
                << s.pet << " " << notches;
        }
    }
    // Only the view changed: nothing was laid out again.
    EXPECT_FALSE(window->isLayingOut());
    EXPECT_EQ(window->scene(), scene);
}

TEST_F(EvolutionGraphTest, ZoomKeysAndFittingTheWholePicture) {
    window->wholeFileBox()->setChecked(true);
    waitForLayout(window.get());
    window->resize(300, 260);
    QApplication::setActiveWindow(window.get());
    window->view()->setFocus();
    QApplication::processEvents();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qreal factor;
    };
    const Key keys[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 1.25},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1.25},
        {Qt::Key_Equal, Qt::ControlModifier, 1.25},
        {Qt::Key_Minus, Qt::ControlModifier, 0.8},
        {Qt::Key_Minus, Qt::ControlModifier, 0.8},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1.25},
    };
    for (const Key& k : keys) {
        const qreal before = window->zoom();
        QTest::keyClick(window->view(), k.key, k.modifiers);
        EXPECT_NEAR(window->zoom(), before * k.factor, 1e-9) << k.key << " " << k.modifiers;
    }
    // Ctrl+0: every pet in sight, as large as that allows and no larger
    // than life.
    QTest::keyClick(window->view(), Qt::Key_0, Qt::ControlModifier);
    const QRectF all = window->scene()->sceneRect();
    const QRect shown = window->view()->mapFromScene(all).boundingRect();
    EXPECT_TRUE(window->view()->viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown))
        << shown.width() << "×" << shown.height();
    EXPECT_LT(window->zoom(), 1.0);
    EXPECT_GE(std::max(shown.width() + 4, shown.height() + 4),
              std::min(window->view()->viewport()->width(), window->view()->viewport()->height()));
    EXPECT_FALSE(window->isLayingOut());
}

TEST_F(EvolutionGraphTest, ConditionsCanBeHiddenAndShown) {
    QCheckBox* box = window->labelsBox();
    ASSERT_EQ(box, window->findChild<QCheckBox*>(QStringLiteral("chkLabels")));
    EXPECT_EQ(box->text(), QStringLiteral("条件を表示"));
    EXPECT_TRUE(box->isChecked());
    const auto labelsShown = [this] {
        std::vector<bool> shown;
        for (const EdgeItem* e : edges()) {
            shown.push_back(e->label() && e->label()->isVisible());
        }
        return shown;
    };
    const std::size_t arrows = edges().size();
    EXPECT_EQ(labelsShown(), std::vector<bool>(arrows, true));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(labelsShown(), std::vector<bool>(arrows, false));
    // A new drawing keeps them hidden.
    doc.setCurrentPet(5);
    waitForLayout(window.get());
    EXPECT_EQ(window->shown().pets, (std::vector<int>{5, 6}));
    EXPECT_EQ(labelsShown(), std::vector<bool>(1, false));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(labelsShown(), std::vector<bool>(1, true));
}

TEST(EvolutionGraphStones, LeftOutWhileEveryStoneOfTheFamilyIsAsAtStartUp) {
    // A fresh file of four pets, 2 → 3 by a condition: every stone still
    // leads to pet 1 by stone 1.
    auto fresh = makeStartupTable();
    fresh->PetCount = 4;
    fresh->setParamWord(2, condField(0, Cond::ShinkaPet), 3);
    fresh->CurPet = 2;
    // The same with one real life-stone evolution: 3 → 4 by stone 5.
    auto real = std::make_unique<PetTable>(*fresh);
    real->setParamWord(3, lsUseField(1), 5);
    real->setParamWord(3, lsShinkaField(1), 4);

    PetDocument doc;
    doc.replaceTable(*fresh, {});
    test::ScriptedDialogs dialogs;
    EvolutionGraphWindow window(doc, dialogs);
    window.show();
    waitForLayout(&window);
    EXPECT_FALSE(window.stonesBox()->isChecked());
    EXPECT_EQ(window.shown().pets, (std::vector<int>{2, 3}));

    // Another file opened in the window's time is judged afresh.
    doc.replaceTable(*real, {});
    waitForLayout(&window);
    EXPECT_TRUE(window.stonesBox()->isChecked());
    EXPECT_EQ(window.shown().pets, (std::vector<int>{1, 2, 3, 4}));
    doc.replaceTable(*fresh, {});
    waitForLayout(&window);
    EXPECT_FALSE(window.stonesBox()->isChecked());

    // Once the user has chosen, the choice stays.
    QTest::mouseClick(window.stonesBox(), Qt::LeftButton);
    EXPECT_TRUE(window.stonesBox()->isChecked());
    doc.replaceTable(*fresh, {});
    waitForLayout(&window);
    EXPECT_TRUE(window.stonesBox()->isChecked());
    // Pet 2 and what it leads to, pet 1 by a stone among them.
    EXPECT_EQ(window.shown().pets, (std::vector<int>{1, 2, 3}));
}

TEST(EvolutionGraphList, APetsFullEntryIsItsFirstRow) {
    // 1 → 2, 1 → 3, 2 → 3, 3 → 4: pet 3 is first met under 2.
    PetDocument doc;
    auto t =
        test::evolutionTable(4, {{1, 2}, {1, 3, EdgeKind::Condition, 1}, {2, 3}, {3, 4}, {4, 2}});
    t->CurPet = 1;
    doc.replaceTable(*t, {});
    test::ScriptedDialogs dialogs;
    EvolutionGraphWindow window(doc, dialogs);
    window.listBox()->setChecked(true);
    window.show();
    // Every row in the order shown, indented by its depth.
    QStringList rows;
    std::vector<std::pair<QTreeWidgetItem*, int>> todo;
    QTreeWidget* list = window.familyList();
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        todo.emplace_back(list->topLevelItem(i), 0);
    }
    while (!todo.empty()) {
        const auto [item, depth] = todo.back();
        todo.pop_back();
        rows << QString(depth * 2, u' ') + item->text(0);
        for (int i = item->childCount() - 1; i >= 0; --i) {
            todo.emplace_back(item->child(i), depth + 1);
        }
    }
    const QStringList expected = {
        QStringLiteral("ペット1"),
        QStringLiteral("  ペット2"),
        QStringLiteral("    ペット3"),
        QStringLiteral("      ペット4"),
        QStringLiteral("        ペット2（上に既出）"),
        QStringLiteral("  ペット3（上に既出）"),
    };
    EXPECT_EQ(rows, expected) << rows.join(u'\n').toStdString();
}

TEST_F(EvolutionGraphTest, EscClosesTheWindowWhereverTheFocusIs) {
    const auto focusView = [this] { return static_cast<QWidget*>(window->view()); };
    const auto focusStones = [this] { return static_cast<QWidget*>(window->stonesBox()); };
    const auto focusList = [this] {
        window->listBox()->setChecked(true);
        return static_cast<QWidget*>(window->familyList());
    };
    for (const auto& focus :
         {std::function<QWidget*()>(focusView), std::function<QWidget*()>(focusStones),
          std::function<QWidget*()>(focusList)}) {
        window->show();
        QApplication::setActiveWindow(window.get());
        QWidget* target = focus();
        target->setFocus();
        QApplication::processEvents();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << target->objectName().toStdString();
    }
}
