// Writes the program's icon and its file type's icon at every size the
// desktop asks for, from the 16 x 16 pixel art of ui/app_icon.h. Pixel art
// stays crisp only when every pixel becomes a whole square, so each size
// scales by a whole factor with nearest neighbour and centres the result.
//   icon-maker OUTDIR APP_NAME MIME_ICON_NAME
// writes OUTDIR/<N>x<N>/apps/APP_NAME.png and
//        OUTDIR/<N>x<N>/mimetypes/MIME_ICON_NAME.png
#include "ui/app_icon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};

// `art` scaled by `factor`, nearest neighbour, drawn onto `canvas` with its
// top-left corner at (x0, y0); transparent pixels leave the canvas alone.
void drawScaled(QImage& canvas, const QImage& art, int factor, int x0, int y0) {
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            const QRgb c = art.pixel(x, y);
            if (qAlpha(c) == 0) {
                continue;
            }
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    canvas.setPixel(x0 + x * factor + dx, y0 + y * factor + dy, c);
                }
            }
        }
    }
}

QImage blank(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The pet as large as a whole factor allows, centred.
QImage appIcon(const QImage& pet, int side) {
    QImage image = blank(side);
    const int factor = side / pet.width();
    const int offset = (side - pet.width() * factor) / 2;
    drawScaled(image, pet, factor, offset, offset);
    return image;
}

// A page with its top-right corner folded down and the pet on it. At 16 the
// pet is halved (every other pixel), the only size a page cannot hold it.
QImage documentIcon(const QImage& pet, int side) {
    QImage image = blank(side);
    const QRgb ink = qRgb(40, 24, 16);
    const QRgb paper = qRgb(255, 255, 255);
    const QRgb fold = qRgb(208, 208, 208);
    const int margin = side / 16;
    const int left = margin;
    const int right = side - margin - 1;
    const int bottom = side - 1;
    const int corner = side / 4;
    const int line = std::max(1, side / 32);
    for (int y = 0; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int intoCorner = x - (right - corner); // > y: cut away
            if (intoCorner > y) {
                continue;
            }
            const bool inFold = intoCorner >= 0 && y <= corner;
            const bool edge = x - left < line || right - x < line || y < line ||
                              bottom - y < line || y - intoCorner < line ||
                              (inFold && (intoCorner < line || corner - y < line));
            image.setPixel(x, y, edge ? ink : inFold ? fold : paper);
        }
    }
    const int roomWide = right - left + 1 - 2 * (line + 1);
    const int roomHigh = bottom - corner - 2 * line;
    const int factor = std::min(roomWide, roomHigh) / pet.width();
    QImage art = pet;
    int scale = factor;
    if (factor == 0) {
        art = blank(pet.width() / 2);
        for (int y = 0; y < art.height(); ++y) {
            for (int x = 0; x < art.width(); ++x) {
                art.setPixel(x, y, pet.pixel(2 * x, 2 * y));
            }
        }
        scale = 1;
    }
    const int width = art.width() * scale;
    const int x0 = left + (right - left + 1 - width) / 2;
    const int y0 = corner + (bottom - corner + 1 - width) / 2;
    drawScaled(image, art, scale, x0, y0);
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& name) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "icon-maker: cannot make %s\n", qPrintable(folder));
        return false;
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "icon-maker: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon-maker OUTDIR APP_NAME MIME_ICON_NAME\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString appName = QString::fromLocal8Bit(argv[2]);
    const QString mimeName = QString::fromLocal8Bit(argv[3]);
    const QImage pet = mokorin::ui::appIconPixels().convertToFormat(QImage::Format_ARGB32);
    for (const int side : Sizes) {
        const QString folder = out + QStringLiteral("/%1x%1/").arg(side);
        if (!save(appIcon(pet, side), folder + QStringLiteral("apps"), appName) ||
            !save(documentIcon(pet, side), folder + QStringLiteral("mimetypes"), mimeName)) {
            return 1;
        }
    }
    return 0;
}
