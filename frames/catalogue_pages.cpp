/*
 * Lays catalogue entries out on A4 sheets measured in points, then paints any one page on request.
 * The constructor walks each entry without a painter to learn its height and records the page and
 * top it gets. paintPage walks the same entries again with a painter, starting from those recorded
 * tops. Both passes go through EntryWalk, whose running y moves down by the same amount whether or
 * not anything is drawn. The fonts and the dot size are set at construction and shared by both
 * passes, so a recorded top stays right when painting.
 */
#include "frames/catalogue_pages.h"

#include "frames/frame_edit.h"
#include "frames/frame_layout.h"
#include "frames/japanese_fonts.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mokorin {

namespace {

using catalogue::Entry;
using catalogue::PetLink;

// A4 in points, and the layout's measures in points.
const QSizeF Sheet = QPageSize(QPageSize::A4).size(QPageSize::Point);
constexpr double Margin = 36;
constexpr double FooterGap = 14;
constexpr double FrameGap = 6;
constexpr double CaptionLine = 10;
constexpr double TextLine = 11;
constexpr double HeadingLine = 16;
constexpr double TitleLine = 26;
constexpr double LabelWidth = 84;
constexpr double EntryGap = 10;
constexpr int RowColumns = 3;

double contentWidth() {
    return Sheet.width() - 2 * Margin;
}
// The footer starts at the sheet's height less Margin, and entries stop FooterGap above it: 842 -
// 36 - 14 = 792 points.
double contentBottom() {
    return Sheet.height() - Margin - FooterGap;
}

// Sizes in pixels are in points here, the painter being scaled to points:
// the layout is the same on every device. Unhinted, so the metrics measured
// are those drawn at any resolution.
QFont fontOf(double size, bool bold = false) {
    // The size is cut to a whole number, since Qt takes pixel sizes as integers. A size below 1
    // would become 0, which Qt refuses.
    QFont font;
    font.setFamilies(japaneseFontFamilies());
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A link above petCount is worded by missingPet. With 100 pets, link 100 still gets its title and
// link 101 does not.
QString linkText(const PetLink& link, int petCount) {
    QString text =
        link.pet > petCount ? catalogue::missingPet(link.pet) : catalogue::petTitle(link.pet);
    if (!link.words.isEmpty()) {
        text += QStringLiteral("：") + link.words;
    }
    return text;
}

// A frame's dots as black runs, each dot `dot` device pixels square from the
// whole device pixel `origin`: crisp whatever the device.
void paintDots(QPainter& painter, const FrameData& frame, QPoint origin, int dot) {
    for (int y = 0; y < FrameSide; ++y) {
        int x = 0;
        while (x < FrameSide) {
            if (!frameDot(frame, x, y)) {
                ++x;
                continue;
            }
            // Neighbouring black dots become one rectangle, so no seam can show between them. Dots
            // 3 to 5 at 4 pixels a dot, from origin x 100, fill 12 pixels from x 112.
            const int start = x;
            while (x < FrameSide && frameDot(frame, x, y)) {
                ++x;
            }
            painter.fillRect(
                QRect(origin.x() + start * dot, origin.y() + y * dot, (x - start) * dot, dot),
                Qt::black);
        }
    }
}

// Lays out or paints one entry: the same walk measures and draws, so the
// two never disagree.
class EntryWalk {
  public:
    // A null painter means measure only. Each block must add its height to y_ outside the painter
    // test, or measured and painted positions would drift apart.
    EntryWalk(QPainter* painter, double top) : painter_(painter), y_(top) {}

    void heading(const QFont& font, const QString& text) {
        if (painter_) {
            painter_->setFont(font);
            painter_->drawText(QRectF(Margin, y_, contentWidth(), HeadingLine),
                               Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        y_ += HeadingLine;
    }

    // A cell is as wide as the frame or the widest caption, whichever is more, so captions never
    // run into each other. At 2 points a dot a frame is 32 points wide; if no caption is wider, a
    // cell is 38 and (523 + 6) / 38 gives 13 to a row. FrameGap is added to the width because the
    // last cell needs no gap after it.
    void frames(const Entry& e, double dot, const QFont& font) {
        const QFontMetricsF metrics(font);
        double widest = FrameSide * dot;
        for (int slot = 0; slot < FrameCount; ++slot) {
            widest = std::max(widest, metrics.horizontalAdvance(frameCaptionText(slot)));
        }
        const double cell = widest + FrameGap;
        // At least one, since perRow divides below and a cell wider than the content would give 0.
        const int perRow = std::max(1, static_cast<int>((contentWidth() + FrameGap) / cell));
        const double rowHeight = FrameSide * dot + 2 + CaptionLine + 4;
        for (int slot = 0; slot < FrameCount; ++slot) {
            const double x = Margin + (slot % perRow) * cell;
            const double y = y_ + (slot / perRow) * rowHeight;
            if (painter_) {
                paintFrame(e.frames[static_cast<std::size_t>(slot)],
                           QRectF(x + (widest - FrameSide * dot) / 2, y, FrameSide * dot,
                                  FrameSide * dot));
                painter_->setFont(font);
                painter_->setPen(Qt::black);
                painter_->drawText(QRectF(x, y + FrameSide * dot + 2, widest, CaptionLine),
                                   Qt::AlignHCenter | Qt::AlignVCenter, frameCaptionText(slot));
            }
        }
        // Rounds up so that a part-filled last row counts in full: at 13 to a row, 14 frames would
        // take two rows.
        y_ += ((FrameCount + perRow - 1) / perRow) * rowHeight;
    }

    // Fills across, then down, three to a line: seven rows take (7 + 2) / 3 = 3 lines, 33 points.
    void rows(const std::vector<catalogue::Row>& rows, const QFont& font) {
        const double column = contentWidth() / RowColumns;
        const QFontMetricsF metrics(font);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double x = Margin + static_cast<double>(i % RowColumns) * column;
            const double y = y_ + static_cast<double>(i / RowColumns) * TextLine;
            if (painter_) {
                const catalogue::Row& row = rows[i];
                painter_->setFont(font);
                painter_->setPen(QColor(0x44, 0x44, 0x44));
                // The caption gets at most 60% of the column, so a long one is elided and still
                // leaves room for its value.
                const double captionWidth =
                    std::min(metrics.horizontalAdvance(row.caption), column * 0.6);
                painter_->drawText(QRectF(x, y, captionWidth, TextLine),
                                   Qt::AlignLeft | Qt::AlignVCenter,
                                   metrics.elidedText(row.caption, Qt::ElideRight, captionWidth));
                painter_->setPen(Qt::black);
                const double valueX = x + captionWidth + 4;
                // What is left of the column after the caption and its gap of 4, less 4 more to
                // keep the value off the next column.
                const double valueWidth = column - (valueX - x) - 4;
                painter_->drawText(QRectF(valueX, y, valueWidth, TextLine),
                                   Qt::AlignLeft | Qt::AlignVCenter,
                                   metrics.elidedText(row.value, Qt::ElideRight, valueWidth));
            }
        }
        y_ += static_cast<double>((rows.size() + RowColumns - 1) / RowColumns) * TextLine;
    }

    // A label in the first column, then `text` wrapped beside it.
    void labelled(const QString& label, const QString& text, const QFont& font) {
        const QFontMetricsF metrics(font);
        // The height is in effect unlimited, so wrapping depends on the width alone and the text's
        // full height comes back.
        const QRectF room(Margin + LabelWidth, y_, contentWidth() - LabelWidth, 1e6);
        const QRectF used = metrics.boundingRect(room, Qt::TextWordWrap, text);
        // Never less than one line, so an empty text still leaves room for its label.
        const double height = std::max(TextLine, std::ceil(used.height()));
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(QColor(0x44, 0x44, 0x44));
            painter_->drawText(QRectF(Margin, y_, LabelWidth, TextLine),
                               Qt::AlignLeft | Qt::AlignVCenter, label);
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(room.x(), y_, room.width(), height),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        }
        y_ += height;
    }

    void space(double points) { y_ += points; }

    void rule() {
        if (painter_) {
            painter_->setPen(QPen(QColor(0x99, 0x99, 0x99), 0.5));
            painter_->drawLine(QPointF(Margin, y_), QPointF(Margin + contentWidth(), y_));
            // heading sets no pen of its own, so black has to be back before the next entry
            // starts.
            painter_->setPen(Qt::black);
        }
    }

    double y() const { return y_; }

  private:
    void paintFrame(const FrameData& frame, const QRectF& box) {
        QPainter& p = *painter_;
        p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 0.5));
        // Clear of the dots, so no grey of it touches a white dot.
        p.drawRect(box.adjusted(-2, -2, 2, 2));
        // Whole device pixels a dot, from a whole device pixel: no viewer
        // smooths or splits a dot.
        const QTransform toDevice = p.deviceTransform();
        // The length in device pixels of one point along x, which holds under rotation too. At 600
        // dots per inch it is about 8.33, so a dot of 2 points comes to 16.67 and is cut to 16.
        // Rounding down keeps the frame within its box, unless the minimum of one pixel applies.
        // The 1e-6 keeps a product just under a whole number, such as 24.9999999, from losing a
        // pixel.
        const double perPoint = std::hypot(toDevice.m11(), toDevice.m12());
        const int dot =
            std::max(1, static_cast<int>(std::floor(box.width() / FrameSide * perPoint + 1e-6)));
        const QPointF corner = toDevice.map(box.topLeft());
        const QPoint origin(static_cast<int>(std::lround(corner.x())),
                            static_cast<int>(std::lround(corner.y())));
        p.save();
        // The corner is already mapped, so the page's transform would scale it a second time.
        // restore brings the transform back for the caption drawn next.
        p.resetTransform();
        paintDots(p, frame, origin, dot);
        p.restore();
    }

    QPainter* painter_;
    double y_;
};

} // namespace

// The first page starts below the title at 36 + 26 = 62 points, later ones at Margin. Page one
// exists before the loop, so pages_.back() is valid and an empty choice still gives one page.
CataloguePages::CataloguePages(const PetTable& table, const CatalogueChoice& choice)
    : entries_(catalogue::entries(table, choice)),
      title_(choice.title.isEmpty() ? catalogue::defaultTitle() : choice.title),
      petCount_(table.PetCount), dot_(0.5 * choice.scale), heading_(fontOf(11, true)),
      text_(fontOf(8)), small_(fontOf(7)) {
    double y = Margin + TitleLine;
    pages_.emplace_back();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Walked from 0, so the end position returned is the height itself.
        const double height = walkEntry(nullptr, entries_[i], 0);
        // An entry is never split. At y 500 a height of 300 would end at 800, past 792, so it
        // moves to the next page. One too tall for any page stays on a page that is still empty,
        // which avoids leaving a blank page before it.
        if (y + height > contentBottom() && !pages_.back().empty()) {
            pages_.emplace_back();
            y = Margin;
        }
        pages_.back().push_back({i, y});
        y += height + EntryGap;
    }
}

QPageLayout CataloguePages::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

// An index outside the pages, negative ones included, makes at() throw.
std::vector<int> CataloguePages::petsOn(int page) const {
    std::vector<int> pets;
    for (const Placed& placed : pages_.at(static_cast<std::size_t>(page))) {
        pets.push_back(entries_[placed.entry].pet);
    }
    return pets;
}

double CataloguePages::walkEntry(QPainter* painter, const Entry& e, double top) const {
    EntryWalk walk(painter, top);
    walk.heading(heading_, catalogue::petTitle(e.pet));
    walk.space(2);
    walk.frames(e, dot_, small_);
    if (!e.rows.empty()) {
        walk.rows(e.rows, text_);
        walk.space(3);
    }
    // With oneLine the links are joined into one wrapped block. Otherwise each has its own block
    // and only the first carries the label. An empty list adds no height either way.
    const auto links = [&](const QString& label, const std::vector<PetLink>& list, bool oneLine) {
        if (oneLine && !list.empty()) {
            QStringList names;
            for (const PetLink& link : list) {
                names << linkText(link, petCount_);
            }
            walk.labelled(label, names.join(QStringLiteral("、")), text_);
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            walk.labelled(i == 0 ? label : QString(), linkText(list[i], petCount_), text_);
        }
    };
    links(catalogue::evolutionsHeading(), e.evolutions, false);
    links(catalogue::stonesHeading(), e.stones, false);
    links(catalogue::fromHeading(), e.from, true);
    // The rule lies 5 points under the content, and the constructor adds EntryGap after it, so the
    // next heading starts 10 points below the rule.
    walk.space(EntryGap / 2);
    walk.rule();
    return walk.y();
}

void CataloguePages::paintPage(QPainter& painter, int page, const QRectF& target) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(target.topLeft());
    // From here one unit is one point of the sheet, so recorded tops and font sizes are used
    // unchanged on any device.
    painter.scale(target.width() / Sheet.width(), target.height() / Sheet.height());
    painter.setPen(Qt::black);
    // Only page 0 has the title, matching the lower start the constructor gave it. The box is 20
    // points high, which leaves 6 above the first entry.
    if (page == 0) {
        painter.setFont(fontOf(16, true));
        painter.drawText(QRectF(Margin, Margin, contentWidth(), TitleLine - 6),
                         Qt::AlignLeft | Qt::AlignVCenter, title_);
    }
    for (const Placed& placed : pages_.at(static_cast<std::size_t>(page))) {
        walkEntry(&painter, entries_[placed.entry], placed.top);
    }
    painter.setFont(text_);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(Margin, Sheet.height() - Margin, contentWidth(), TextLine),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount()));
    painter.restore();
}

} // namespace mokorin
