// Every frame picture by whole device pixels per dot, nothing smoothed and
// nothing cut off. Run once for each pixel ratio (--scale-factor, set as
// QT_SCALE_FACTOR before the application starts): a checkerboard of single
// dots shows at once a dot one pixel wider than another, a grey pixel of
// smoothing, or a picture clipped by its place.

#include "main_window_fixture.h"

#include "frames/frame_edit.h"
#include "ui/application_setup.h"
#include "ui/crisp_frame.h"
#include "ui/frame_painter.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/preview_window.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <vector>

namespace mokorin::test {
namespace {

FrameData checkerboard() {
    FrameData f{};
    stampHeader(f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            setFrameDot(f, x, y, (x + y) % 2 == 1);
    return f;
}

// The checkerboard inside `area` of `shot` (device pixels): pure black and
// white only, 16 x 16 dots of `*dot` device pixels each.
::testing::AssertionResult crispChecker(const QImage& shot, QRect area, int* dot) {
    const QImage image = shot.convertToFormat(QImage::Format_ARGB32);
    area = area.intersected(image.rect());
    QRect black;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == 0xFF000000)
                black |= QRect(x, y, 1, 1);
    if (black.isEmpty())
        return ::testing::AssertionFailure() << "no black dot";
    if (black.width() != black.height() || black.width() % 16 != 0)
        return ::testing::AssertionFailure()
               << "the dots span " << black.width() << " x " << black.height() << " pixels";
    const int d = black.width() / 16;
    for (int y = 0; y < black.height(); ++y) {
        for (int x = 0; x < black.width(); ++x) {
            const QRgb want = ((x / d + y / d) % 2 == 1) ? 0xFF000000 : 0xFFFFFFFF;
            const QRgb got = image.pixel(black.left() + x, black.top() + y);
            if (got != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of dots "
                                                     << d << " px is " << std::hex << got;
        }
    }
    *dot = d;
    return ::testing::AssertionSuccess();
}

QRect devicePixels(QRect logical, qreal dpr) {
    return QRectF(QPointF(logical.topLeft()) * dpr, QSizeF(logical.size()) * dpr).toAlignedRect();
}

qreal scaleFactor() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

class CrispFramesTest : public MainWindowTest {
  protected:
    qreal dpr = 1;

    void SetUp() override {
        MainWindowTest::SetUp();
        dpr = window->devicePixelRatioF();
        ASSERT_DOUBLE_EQ(dpr, scaleFactor()) << "the run's pixel ratio";
        for (int slot = 0; slot < FrameCount; ++slot)
            doc->setFrame(1, slot, checkerboard(), QStringLiteral("checkerboard"));
        settle();
    }

    // The whole of `w` (or `area` of it, in its logical pixels) holds the
    // checkerboard at `want` device pixels a dot (any, when 0).
    void expectCrisp(QWidget* w, const char* what, int want = 0, QRect area = {}) {
        SCOPED_TRACE(what);
        ASSERT_NE(w, nullptr);
        const QImage shot = w->grab().toImage();
        ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), dpr);
        int dot = 0;
        EXPECT_TRUE(crispChecker(shot, devicePixels(area.isNull() ? w->rect() : area, dpr), &dot));
        if (want > 0) {
            EXPECT_EQ(dot, want);
        }
    }
    // A label's picture fits the label.
    static void expectHeld(const QLabel* label) {
        const QSizeF picture = label->pixmap().deviceIndependentSize();
        EXPECT_LE(picture.width(), label->contentsRect().width())
            << label->objectName().toStdString();
        EXPECT_LE(picture.height(), label->contentsRect().height())
            << label->objectName().toStdString();
    }
};

TEST(CrispDots, WholeDevicePixelsNeverLargerThanTheLogicalDot) {
    struct Case {
        qreal logical, dpr;
        int device;
    };
    for (const Case c : {Case{1, 1, 1}, Case{1, 1.25, 1}, Case{2, 1.25, 2}, Case{2, 1.5, 3},
                         Case{3, 1.25, 3}, Case{16, 1.25, 20}, Case{1, 0.5, 1}, Case{2, 2, 4}}) {
        EXPECT_EQ(ui::deviceDot(c.logical, c.dpr), c.device) << c.logical << " at " << c.dpr;
        const QPixmap p = ui::crispFramePixmap(checkerboard(), c.logical, c.dpr);
        EXPECT_EQ(p.devicePixelRatio(), c.dpr);
        int dot = 0;
        EXPECT_TRUE(crispChecker(p.toImage(), p.rect(), &dot)) << c.logical << " at " << c.dpr;
        EXPECT_EQ(dot, c.device);
        // Padded to whole logical pixels, yet no larger than the frame was.
        EXPECT_LE(p.deviceIndependentSize().width(),
                  16 * std::max<qreal>(c.logical, 1 / c.dpr) + 1);
    }
}

TEST(CrispDots, IconsDrawTheSizeAskedAtEveryRatio) {
    const QIcon icon = ui::frameIcon(checkerboard());
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const int side : {16, 32, 40}) {
            SCOPED_TRACE(testing::Message() << side << " at " << ratio);
            const QPixmap p = icon.pixmap(QSize(side, side), ratio);
            EXPECT_DOUBLE_EQ(p.devicePixelRatio(), ratio);
            EXPECT_EQ(p.width(), static_cast<int>(std::lround(side * ratio)));
            int dot = 0;
            EXPECT_TRUE(crispChecker(p.toImage(), p.rect(), &dot));
            EXPECT_LE(dot, ui::deviceDot(2, ratio));
        }
    }
}

TEST_F(CrispFramesTest, FrameCellsAndThePreviewWindow) {
    for (int slot = 0; slot < FrameCount; ++slot) {
        auto* cell = const_cast<ui::PictureCell*>(window->frameCell(slot));
        // Inside the border, and inside where a focus rectangle is drawn.
        expectCrisp(cell, "frame cell", 0, cell->contentsRect().adjusted(1, 1, -1, -1));
    }
    window->mnuView->trigger();
    auto* preview = window->findChild<ui::Form4*>();
    ASSERT_NE(preview, nullptr);
    for (int i = 0; i < 6; ++i) {
        auto* cell = const_cast<ui::PictureCell*>(preview->cell(i));
        expectCrisp(cell, "preview cell", 0, cell->contentsRect().adjusted(1, 1, -1, -1));
    }
    preview->close();
    settle();
}

TEST_F(CrispFramesTest, ThePaintersGridStripAndPreviews) {
    std::unique_ptr<QMenu> menu(window->cellMenu(0));
    menu->findChild<QAction*>(QStringLiteral("mnuPaint"))->trigger();
    auto* painter = window->findChild<ui::FramePainter*>();
    ASSERT_NE(painter, nullptr);
    settle();
    ui::PaintGrid* grid = painter->grid();
    grid->setGridLines(false);
    painter->findChild<QWidget*>(QStringLiteral("OkButton"))->setFocus(); // no cursor drawn
    settle();
    for (const int zoom : {0, 16, 24}) {
        grid->setZoom(zoom);
        settle();
        const int floorDot = static_cast<int>(std::floor(grid->dotSize() * dpr + 1e-6));
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        expectCrisp(grid, "grid", zoom > 0 ? floorDot : 0);
    }
    // Grid lines fall between the dots, one each dot's width apart: on a
    // row through the dots, 17 grey runs starting whole dots apart.
    grid->setGridLines(true);
    grid->setZoom(16);
    settle();
    const QImage lined = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int step = ui::deviceDot(16, dpr);
    bool found = false;
    for (int y = lined.height() / 2; y < lined.height() / 2 + step && !found; ++y) {
        std::vector<int> starts;
        for (int x = 0; x < lined.width(); ++x) {
            const bool grey = lined.pixel(x, y) == qRgb(200, 200, 200);
            if (grey && (x == 0 || lined.pixel(x - 1, y) != qRgb(200, 200, 200)))
                starts.push_back(x);
        }
        if (starts.size() != 17)
            continue;
        found = true;
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_EQ(starts[i] - starts[i - 1], step) << "line " << i;
    }
    EXPECT_TRUE(found) << "no row crosses the 17 grid lines";

    for (int s = 0; s < FrameCount; ++s) {
        auto* b = painter->findChild<QToolButton*>(QStringLiteral("Strip(%1)").arg(s));
        ASSERT_NE(b, nullptr);
        // Above the caption, which sits under the icon.
        const QRect iconArea(0, 0, b->width(), b->iconSize().height() + 6);
        expectCrisp(b, "strip", ui::deviceDot(2, dpr), iconArea);
    }
    for (const char* name : {"Preview1", "Preview2"}) {
        auto* label = painter->findChild<QLabel*>(QLatin1String(name));
        expectCrisp(label, name, ui::deviceDot(std::strcmp(name, "Preview1") == 0 ? 1 : 2, dpr));
        expectHeld(label);
    }
    for (int phase = 0; phase < 2; ++phase) {
        painter->nextPreviewPhase();
        for (int c = 0; c < 6; ++c) {
            expectCrisp(painter->livePreview(c), "live preview", ui::deviceDot(2, dpr));
            expectHeld(painter->livePreview(c));
        }
    }
    painter->close();
    settle();
}

TEST_F(CrispFramesTest, OverviewTilesAndTheTablesIcons) {
    window->mnuOverview->trigger();
    ui::PetOverviewWindow* overview = ui::PetOverviewWindow::current();
    ASSERT_NE(overview, nullptr);
    settle();
    ui::PetTiles* tiles = overview->tiles();
    tiles->clearFocus(); // no keyboard frame drawn over the picture
    settle();
    const QRect tile = tiles->tileRect(1);
    // The tile's frame (2 logical pixels a dot, a gap around), above its
    // number.
    const int gap = (tile.width() - 32) / 2;
    expectCrisp(tiles, "overview tile", ui::deviceDot(2, dpr),
                QRect(tile.topLeft(), QSize(tile.width(), gap + 32)));
    delete overview;

    window->mnuParamTable->trigger();
    ui::ParameterTableWindow* table = ui::ParameterTableWindow::current();
    ASSERT_NE(table, nullptr);
    settle();
    QTableView* view = table->view();
    const QModelIndex frame = view->model()->index(0, ui::ParameterTableModel::FrameColumn);
    view->clearSelection();
    settle();
    expectCrisp(view->viewport(), "table's frame column", 0, view->visualRect(frame));
    delete table;
    settle();
}

} // namespace
} // namespace mokorin::test

// The ratio comes in as an argument so that each ctest run names its own.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray prefix = "--scale-factor=";
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith(prefix))
            qputenv("QT_SCALE_FACTOR", arg.mid(prefix.size()));
    }
    QApplication app(argc, argv);
    mokorin::ui::prepareApplication(app);
    return RUN_ALL_TESTS();
}
