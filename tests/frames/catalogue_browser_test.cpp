// The catalogue's HTML as a browser draws it: Chromium, headless, takes a
// screenshot at a wide and a narrow window, and the frames must be there
// dot for dot, two columns of pets or one, and the captions drawn in the
// Japanese font rather than as empty boxes.

#include "frames/catalogue.h"

#include "frames/catalogue_fixture.h"
#include "frames/frame_layout.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace mokorin {
namespace {

constexpr int Scale = 4;
// A frame's side in the screenshot: 16 dots of 4 pixels, 64 in all.
constexpr int Side = 16 * Scale;

// Takes the first of these names found on the PATH. An empty string means none was found, which
// SetUp turns into a skip.
QString chromium() {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

// SetUp writes the page into `dir` and screenshot() opens it from there. The browser's profile and
// the pictures go into the same folder and vanish with it.
class CatalogueInBrowser : public ::testing::Test {
  protected:
    void SetUp() override {
        browser = chromium();
        if (browser.isEmpty()) {
            GTEST_SKIP() << "Chromium is not installed: the catalogue's HTML is not drawn "
                            "(scripts/install-deps.sh test installs it)";
        }
        const auto table = test::catalogueTable();
        CatalogueChoice choice = defaultCatalogueChoice(*table);
        // Has to equal the scale the tests give cataloguePicture, since findExactly compares pixel
        // by pixel and finds nothing at another size.
        choice.scale = Scale;
        // The file is closed when SetUp returns, so the whole page is on disk before a test starts
        // the browser.
        QFile file(dir.filePath(QStringLiteral("catalogue.html")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*catalogueHtml(*table, choice));
    }

    QImage screenshot(int width, int height) {
        const QString out = dir.filePath(QStringLiteral("shot-%1.png").arg(width));
        QProcess p;
        // The device scale factor of 1 keeps one CSS pixel to one pixel of the picture, which the
        // exact search needs. Without scrollbars the page gets the full window width, and a
        // profile of its own keeps the user's settings out.
        p.start(browser,
                {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                 QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                 QStringLiteral("--force-device-scale-factor=1"),
                 QStringLiteral("--user-data-dir=") + dir.filePath(QStringLiteral("profile")),
                 QStringLiteral("--screenshot=") + out,
                 QStringLiteral("--window-size=%1,%2").arg(width).arg(height),
                 QUrl::fromLocalFile(dir.filePath(QStringLiteral("catalogue.html"))).toString()});
        EXPECT_TRUE(p.waitForFinished(120000)) << "Chromium did not finish";
        // If the browser wrote no picture, the image is null and the browser's own error output is
        // shown with the failure.
        QImage shot(out);
        EXPECT_FALSE(shot.isNull()) << p.readAllStandardError().toStdString();
        return shot.convertToFormat(QImage::Format_RGB32);
    }

    QString browser;
    QTemporaryDir dir;
};

// The dark pixels of `image` in `area`, cropped to where they are.
QImage inkOf(const QImage& image, const QRect& area) {
    // The bounds start inside out, so the first dark pixel sets all four. For columns 10 to 19,
    // left starts at 19 and right at 9.
    int left = area.right(), top = area.bottom(), right = area.left() - 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No dark pixel was found, so right is still below left. Callers see a null image.
    if (right < left) {
        return {};
    }
    // Both bounds are inclusive, hence the 1: columns 12 to 15 make a width of 4.
    QImage ink(right - left + 1, bottom - top + 1, QImage::Format_Grayscale8);
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            // Anti-aliased greys become pure black or white, because nearShare takes only 0 as
            // ink.
            ink.setPixel(x, y, qGray(image.pixel(left + x, top + y)) < 128 ? 0 : 255);
        }
    }
    return ink;
}

// How much of `a`'s ink lies within a pixel of `b`'s, laid top-left on
// top-left: the same glyphs rasterised by two engines differ by a pixel here
// and there, while empty boxes in place of glyphs miss most strokes.
double nearShare(const QImage& a, const QImage& b) {
    // A point outside the image counts as blank, so the two images may differ in size and
    // neighbours may fall over the edge.
    const auto inked = [](const QImage& image, int x, int y) {
        return image.valid(x, y) && qGray(image.pixel(x, y)) == 0;
    };
    int ink = 0;
    int near = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!inked(a, x, y)) {
                continue;
            }
            ++ink;
            bool found = false;
            // Looks at the point and its eight neighbours in `b`, and stops at the first one
            // inked.
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    found = inked(b, x + dx, y + dy);
                }
            }
            near += found;
        }
    }
    // Without ink the share is 0, which fails the callers' limits and avoids dividing by zero. If
    // 90 of 100 inked points have a neighbour, it is 0.9.
    return ink == 0 ? 0 : static_cast<double>(near) / ink;
}

// The caption as the program's font draws it at the HTML's 12 pixels.
QImage captionInk(const QString& text) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("IPAPGothic"));
    // A size in pixels does not depend on the screen's resolution, as one in points would.
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 25, text);
    // Painting has to be finished before the image is read.
    painter.end();
    return inkOf(image, image.rect());
}

// `frame` is the top-left corner of the front frame. For (100, 200) the strip searched is 80 x 17
// pixels from (92, 265), so the caption may be 8 pixels wider than the frame on either side.
void expectCaptionUnder(const QImage& shot, QPoint frame) {
    const QImage drawn = inkOf(shot, QRect(frame.x() - 8, frame.y() + Side + 1, Side + 16, 17));
    ASSERT_FALSE(drawn.isNull()) << "no caption under the front frame";
    const QImage expected = captionInk(frameCaptionText(0));
    EXPECT_NEAR(drawn.width(), expected.width(), 3);
    EXPECT_NEAR(drawn.height(), expected.height(), 3);
    // The share is taken both ways: the first finds strokes drawn that do not belong there, the
    // second strokes that are missing.
    EXPECT_GT(nearShare(drawn, expected), 0.85) << "the caption is not 前向き in a Japanese font";
    EXPECT_GT(nearShare(expected, drawn), 0.85) << "the caption is not 前向き in a Japanese font";
}

TEST_F(CatalogueInBrowser, WideWindowShowsPetsSideBySideDotForDot) {
    const QImage shot = screenshot(1200, 1400);
    const QPoint first = test::findExactly(shot, test::cataloguePicture(1, 0, Scale));
    const QPoint second = test::findExactly(shot, test::cataloguePicture(2, 0, Scale));
    ASSERT_NE(first, QPoint(-1, -1)) << "pet 1's front frame is not drawn dot for dot";
    ASSERT_NE(second, QPoint(-1, -1)) << "pet 2's front frame is not drawn dot for dot";
    EXPECT_NEAR(first.y(), second.y(), 2);
    // More than 300 pixels is several times the width of a frame, so pet 2 stands in a column of
    // its own. The tops may differ by 2 pixels.
    EXPECT_GT(second.x(), first.x() + 300);
    expectCaptionUnder(shot, first);
}

// The window is narrow but tall, because a screenshot holds only what fits in the window and the
// pets now stand below one another.
TEST_F(CatalogueInBrowser, NarrowWindowShowsOneColumn) {
    const QImage shot = screenshot(400, 2400);
    const QPoint first = test::findExactly(shot, test::cataloguePicture(1, 0, Scale));
    const QPoint second = test::findExactly(shot, test::cataloguePicture(2, 0, Scale));
    ASSERT_NE(first, QPoint(-1, -1)) << "pet 1's front frame is not drawn dot for dot";
    ASSERT_NE(second, QPoint(-1, -1)) << "pet 2's front frame is not drawn dot for dot";
    EXPECT_EQ(first.x(), second.x());
    // The same left edge and at least four frame heights, 256 pixels, further down: the pets are
    // stacked.
    EXPECT_GT(second.y(), first.y() + 4 * Side);
    expectCaptionUnder(shot, first);
}

} // namespace
} // namespace mokorin
