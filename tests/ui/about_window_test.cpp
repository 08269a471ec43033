/*
 * Opens the version window from the main window's menu and checks its single instance, its texts,
 * their fit in the labels, and its closing by key. The window is reached through
 * frmAbout::current() and held in a QPointer, which turns null when the object is deleted, so a
 * close is proved by the object being gone. Deletion is deferred, so the test delivers the
 * deferred deletes itself before it looks at the pointer.
 */
#include "ui/about_window.h"
#include "version.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace mokorin;
using namespace mokorin::test;

TEST_F(MainWindowTest, VersionWindowTextsAndSingleInstance) {
    window->mnuVersion->trigger();
    QPointer<ui::frmAbout> about = ui::frmAbout::current();
    ASSERT_TRUE(about);
    window->mnuVersion->trigger();
    EXPECT_EQ(ui::frmAbout::current(), about.data());
    int open = 0;
    // The condition adds 0 or 1. The cast gives null for other kinds of window, so only visible
    // version windows are counted.
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<ui::frmAbout*>(w) && w->isVisible();
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(about->parent(), nullptr);

    EXPECT_EQ(about->windowTitle(), QStringLiteral("MokorinBuilderのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QLatin1String(VersionText));
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("MokorinBuilder"));
    const QStringList lines = about->description().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 6); // five lines, each ended by a carriage return
    EXPECT_EQ(lines[0], QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの説明"));
    EXPECT_TRUE(lines[1].isEmpty() && lines[3].isEmpty() && lines[5].isEmpty());
    EXPECT_EQ(lines[2], QStringLiteral("　もこりんNEOのペットデータを作成するプログラムです。"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("© ")));

    // Every shown line fits the label: nothing is left for word wrap to
    // break, so no word ends up alone on a line.
    auto* shown = about->findChild<QLabel*>(QStringLiteral("lblDescription"));
    const QFontMetrics metrics(shown->font());
    // The label's text is split at line feeds, while description() above ends its lines with
    // carriage returns.
    const QStringList shownLines = shown->text().split(QLatin1Char('\n'));
    for (const QString& line : shownLines)
        EXPECT_LE(metrics.horizontalAdvance(line), shown->width()) << line.toStdString();
    // The lines together must fit as well: six lines with a spacing of 12 pixels, for example,
    // need a label at least 72 pixels high.
    EXPECT_LE(metrics.lineSpacing() * shownLines.size(), shown->height());

    // Enter and Esc both close it; the next opening builds a new one.
    QTest::keyClick(about.data(), Qt::Key_Escape);
    QApplication::processEvents();
    // processEvents() doesn't carry out a deferred delete requested at this level, so it is sent
    // explicitly; the null receiver stands for every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
    window->mnuVersion->trigger();
    about = ui::frmAbout::current();
    ASSERT_TRUE(about);
    QTest::keyClick(about.data(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
}
