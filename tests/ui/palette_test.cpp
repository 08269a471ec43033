// Every window follows the application's palette, a dark desktop theme
// included: nothing keeps colours of its own.

#include "ui/about_window.h"
#include "ui/conditions_dialog.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QPalette>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// The constructor derives a full palette from the one colour; the text roles and Base are then set
// explicitly to known light and dark values.
QPalette darkPalette() {
    QPalette p(QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    return p;
}

// The palette in use is restored whatever happens to the test.
class PaletteTest : public MainWindowTest {
  protected:
    // Initialised when the fixture object is built, hence before the test body can set another
    // palette.
    const QPalette before = QApplication::palette();
    void TearDown() override { QApplication::setPalette(before); }
};

} // namespace

TEST_F(PaletteTest, WindowsFollowTheApplicationPaletteAsItChanges) {
    QTest::mouseClick(window->Command1, Qt::LeftButton); // 条件設定
    auto* conditions = window->findChild<ui::Form2*>();
    ASSERT_NE(conditions, nullptr);
    window->mnuVersion->trigger();
    QWidget* about = ui::frmAbout::current();
    ASSERT_NE(about, nullptr);

    // The windows stay open while the palette changes, so they have to follow the change and not
    // merely pick up colours when created.
    for (const QPalette& palette : {before, darkPalette()}) {
        QApplication::setPalette(palette);
        QApplication::processEvents();
        for (QWidget* top :
             {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(conditions), about}) {
            QList<QWidget*> widgets = top->findChildren<QWidget*>();
            widgets.append(top);
            for (QWidget* w : widgets) {
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_TRUE(w->styleSheet().isEmpty());
                // The comparison uses the application's palette for this widget's class, since Qt
                // may give some classes a palette of their own.
                for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                        QPalette::Text, QPalette::Button, QPalette::ButtonText})
                    EXPECT_EQ(w->palette().color(QPalette::Active, role),
                              QApplication::palette(w).color(QPalette::Active, role))
                        << role;
            }
        }
        // The life-stone links are drawn in the text colour.
        for (const char* name : {"Line1", "Line2", "Line3"}) {
            auto* line = window->findChild<QFrame*>(QLatin1String(name));
            ASSERT_NE(line, nullptr) << name;
            // The line is rendered to an image and the middle pixel of its top row is read, which
            // tests what is painted and not just the palette it was given.
            const QImage drawn = line->grab().toImage();
            // A disabled line is painted from the Disabled group, whose text colour can differ
            // from the active one.
            const auto group = line->isEnabled() ? QPalette::Active : QPalette::Disabled;
            EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 0),
                      palette.color(group, QPalette::WindowText))
                << name;
        }
    }
    // The about window is removed here, before TearDown puts the old palette back.
    delete about;
}
