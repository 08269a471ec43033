#pragma once
// The hidden drawing surface that every frame passes through, on its way to
// a cell (drawn point by point) and on its way in from a picture file
// (sampled point by point).

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>

namespace mokorin {

class WorkPicture {
  public:
    WorkPicture();

    // Drops any picture and clears to the background: a 16 x 16 point grid.
    void reset();
    void drawPoint(int x, int y, bool black);
    // Draws many points of the 16 x 16 grid in one pass: point (x, y) is
    // drawn where bit y of covered[x] is set, black when bit y of
    // columns[x] is set, else white.
    void drawGrid(const std::array<std::uint16_t, 16>& columns,
                  const std::array<std::uint16_t, 16>& covered);
    // The colour at a point as 0xRRGGBB. Black is exactly 0; a point outside
    // the surface reads as white.
    QRgb samplePoint(int x, int y) const;
    bool isBlack(int x, int y) const { return samplePoint(x, y) == 0; }

    // Shows `picture` unscaled from the top-left corner; the surface takes
    // the picture's size and transparent parts show the background.
    void setPicture(const QImage& picture);

    const QImage& image() const { return image_; }
    QColor background() const { return background_; }

  private:
    QImage image_;
    QColor background_;
};

// The button-face colour of the application palette, never pure black (a
// dark theme must not turn the background into set pixels).
QColor surfaceBackground();

} // namespace mokorin
