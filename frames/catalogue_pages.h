#pragma once
// The catalogue as pages to paint: laid out once on A4 in points, painted
// page by page onto any paged device. The PDF writer uses it, and so can a
// printer or a print preview:
//
//   printer.setPageLayout(pages.pageLayout());
//   printer.setFullPage(true);
//   for each page i: painter on the printer, pages.paintPage(painter, i,
//       printer.paperRect(QPrinter::DevicePixel)), newPage between pages.

#include "frames/catalogue.h"
#include "frames/catalogue_content.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>

#include <vector>

class QPainter;

namespace mokorin {

class CataloguePages {
  public:
    // The choice must have passed checkCatalogueChoice. Needs a
    // QGuiApplication (font metrics).
    CataloguePages(const PetTable& table, const CatalogueChoice& choice);

    // A4 portrait, no margins of the device's own: the pages carry theirs.
    static QPageLayout pageLayout();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The pets page `page` shows, in order.
    std::vector<int> petsOn(int page) const;
    // Paints page `page` (from 0) into `target`, the whole sheet in the
    // painter's coordinates. Frames are drawn in whole device pixels a dot.
    void paintPage(QPainter& painter, int page, const QRectF& target) const;

  private:
    struct Placed {
        std::size_t entry;
        double top; // in points from the sheet's top
    };
    // Measures an entry from `top`, painting it when given a painter;
    // returns where it ends.
    double walkEntry(QPainter* painter, const catalogue::Entry& e, double top) const;

    std::vector<catalogue::Entry> entries_;
    std::vector<std::vector<Placed>> pages_;
    QString title_;
    int petCount_ = 0;
    double dot_ = 2; // points a dot
    QFont heading_;
    QFont text_;
    QFont small_;
};

} // namespace mokorin
