// The modeless views open one way: one window at a time, brought to the
// front when asked for again, and a new one after a close at the size the
// last one had.

#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/toolkit/single_view.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QPointer>

using namespace mokorin;
using namespace mokorin::test;

// Checks that a modeless view has at most one window: asked for again it is brought forward, and
// after a close a new one opens with the last size. The first test drives showSingleView directly,
// with counters in its callbacks that tell a reused window from a new one. The second goes through
// two of the main window's menu actions. Activation and deletion finish in the event loop, so both
// tests wait before they look.
TEST(SingleView, ReusedAndRaisedWhileOpenThenReopenedAtItsLastSize) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // Becomes null by itself when the window is destroyed, which is how a closed view is told from
    // an open one.
    QPointer<QWidget> open;
    QSize remembered; // invalid: the first window keeps its own size
    int made = 0;
    int shown = 0;
    const auto make = [&] {
        ++made;
        auto* w = new QWidget(&owner, Qt::Window);
        // Without this a close would merely hide the window, and `open` would go on pointing to
        // it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(300, 200);
        return w;
    };
    // Runs once for a new window, after it has been shown; bringing an open one forward does not
    // call it.
    const auto onShow = [&](QWidget& w) {
        ++shown;
        EXPECT_TRUE(w.isVisible());
    };

    QPointer<QWidget> first = ui::showSingleView(open, &owner, remembered, make, onShow);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == first; }));
    EXPECT_EQ(remembered, QSize(300, 200));
    // Centred on the owner's frame: for a window of 300 by 200 the rect's centre is (149, 99),
    // taken off the frame's centre.
    EXPECT_EQ(first->pos(), owner.frameGeometry().center() - first->rect().center());

    owner.activateWindow();
    // The owner has to be in front first, or the check that the view comes forward would pass
    // without anything happening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }));
    EXPECT_EQ(ui::showSingleView(open, &owner, remembered, make, onShow), first.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == first; }))
        << "asked for again, it comes to the front";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown, 1);

    first->resize(420, 260);
    first->close();
    // WA_DeleteOnClose deletes the window later, from the event loop, so the pointers are not null
    // until that has run.
    settle();
    ASSERT_FALSE(first);
    EXPECT_FALSE(open);

    QWidget* second = ui::showSingleView(open, &owner, remembered, make, onShow);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(shown, 2);
    // make() still asks for 300 by 200, so this size can only come from the one remembered at the
    // close.
    EXPECT_EQ(second->size(), QSize(420, 260));
    EXPECT_EQ(second->pos(), owner.frameGeometry().center() - second->rect().center());
    second->close();
    settle();
}

TEST_F(MainWindowTest, EachViewIsOneWindowReopenedAtTheSizeItHadLast) {
    // A menu action and a way to get the window it opened, so both views go through the same
    // steps.
    struct View {
        const char* name;
        QAction* action;
        std::function<QWidget*()> current;
    };
    const View views[] = {
        {"overview", window->mnuOverview, [] { return ui::PetOverviewWindow::current(); }},
        {"table", window->mnuParamTable, [] { return ui::ParameterTableWindow::current(); }},
    };
    for (const View& v : views) {
        v.action->trigger();
        QPointer<QWidget> first = v.current();
        ASSERT_TRUE(first) << v.name;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
        v.action->trigger();
        EXPECT_EQ(v.current(), first.data()) << v.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == first; }))
            << v.name;

        // Uneven steps added to the view's own first size, so the result cannot be mistaken for
        // its default.
        const QSize resized = first->size() + QSize(37, 23);
        first->resize(resized);
        first->close();
        settle();
        EXPECT_FALSE(first) << v.name;
        v.action->trigger();
        QWidget* second = v.current();
        ASSERT_NE(second, nullptr) << v.name;
        EXPECT_EQ(second->size(), resized) << v.name;
        // current() is a static function, so a window left open here could still be found later.
        second->close();
        settle();
    }
}
