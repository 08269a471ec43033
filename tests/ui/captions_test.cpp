/*
 * Checks that labels and check boxes show their captions whole and clear of their neighbours.
 * ui::fitCaption is first tried on labels made on the spot, with siblings placed at measured
 * distances; then the labels and boxes of the real windows are looked up by object name. The label
 * tests share one path: drawnCaption measures where the text falls, siblingsOf finds what could
 * cover it, and expectShownWhole compares the two.
 */
#include "ui/conditions_dialog.h"
#include "ui/toolkit/caption_fit.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/twips.h"

#include "main_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyleOptionButton>

#include <cstdlib>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// The caption as the label draws it, in the label's coordinates.
QRect drawnCaption(const QLabel* label) {
    // Alignment and wrapping go to the font metrics as one set of flags. Wrapping is added only if
    // the label wraps; otherwise the measured text would break where the drawn text doesn't.
    const int flags = static_cast<int>(label->alignment()) |
                      (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
    // The result may reach beyond the contents rectangle when the text is too large for it, which
    // is how a cut-off caption is noticed.
    return QFontMetrics(label->font()).boundingRect(label->contentsRect(), flags, label->text());
}

// The widget must have a parent. Hidden siblings are in the list too, and the widget itself is
// taken out, as it would overlap itself.
QList<QWidget*> siblingsOf(const QWidget* widget) {
    QList<QWidget*> siblings =
        widget->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    siblings.removeAll(widget);
    return siblings;
}

// Whole, and under no sibling placed over the label.
void expectShownWhole(const QLabel* label, const std::string& what) {
    const QRect drawn = drawnCaption(label);
    EXPECT_TRUE(label->contentsRect().contains(drawn))
        << what << ": caption " << drawn.width() << "x" << drawn.height() << " in "
        << label->contentsRect().width() << "x" << label->contentsRect().height();
    // The advance width is a measure for one line only; a wrapped caption would be measured as if
    // all its lines stood side by side.
    if (!label->wordWrap()) {
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << what;
    }
    for (const QWidget* sibling : siblingsOf(label)) {
        // A sibling's geometry is in the parent's coordinates and the drawn text in the label's,
        // so the text is moved by the label's position first. Only the text counts here: a sibling
        // may lie over an empty part of the box.
        EXPECT_FALSE(sibling->geometry().intersects(drawn.translated(label->pos())))
            << what << " under " << sibling->objectName().toStdString();
    }
}

} // namespace

TEST(FitCaption, GrowsOnlyWhereTheCaptionNeedsItAndTheSiblingsLeaveRoom) {
    QWidget parent;
    parent.setFont(ui::japaneseFont());
    parent.resize(400, 100);
    const QFontMetrics fm(parent.font());
    const QString caption = QStringLiteral("進化するﾍﾟｯﾄ番号");
    // Boxes and neighbours are placed relative to the measured width, so the cases mean the same
    // whatever the font's metrics are.
    const int w = fm.horizontalAdvance(caption);
    const int line = fm.lineSpacing();
    struct Case {
        const char* what;
        Qt::Alignment align;
        QRect place;
        std::vector<QRect> siblings;
        // False means that the label must keep exactly the geometry it was given.
        bool moves;
    };
    // A box of w - 10 is ten pixels too narrow. Starting at 100, it ends just before 100 + w - 10;
    // the close neighbour at 100 + w - 7 leaves three free pixels on the right, so at least seven
    // must come from the left. In the last case the left neighbour covers 60 to 99 and the right
    // one starts at 100 + w - 10: both touch the box, and it has to stay.
    const Case cases[] = {
        {"centred, room on both sides", Qt::AlignHCenter, {100, 10, w - 10, 17}, {}, true},
        {"left-aligned, room on the right", Qt::AlignLeft, {100, 10, w - 10, 17}, {}, true},
        {"centred, a neighbour close on the right",
         Qt::AlignHCenter,
         {100, 10, w - 10, 17},
         {{100 + w - 7, 8, 40, 20}},
         true},
        {"centred, a neighbour already over its box",
         Qt::AlignHCenter,
         {100, 10, w, 17},
         {{100 + w - 1, 8, 40, 20}},
         true},
        {"fits, a neighbour over the box but clear of the caption",
         Qt::AlignHCenter,
         {100, 10, w + 10, 17},
         {{100 + w + 9, 8, 40, 20}},
         false},
        {"the row below is not in the way",
         Qt::AlignLeft,
         {100, 10, w - 10, 17},
         {{90, 26, 40, 20}},
         true},
        {"no room between its neighbours",
         Qt::AlignHCenter,
         {100, 10, w - 10, 17},
         {{60, 8, 40, 20}, {100 + w - 10, 8, 40, 20}},
         false},
    };
    for (const Case& c : cases) {
        auto* label = new QLabel(caption, &parent);
        label->setAlignment(c.align | Qt::AlignTop);
        label->setGeometry(c.place);
        // Owned here and also children of `parent`. They are destroyed at the end of each round,
        // so no neighbour is left over for the next case.
        std::vector<std::unique_ptr<QWidget>> siblings;
        for (const QRect& g : c.siblings) {
            siblings.push_back(std::make_unique<QWidget>(&parent));
            siblings.back()->setGeometry(g);
        }
        ui::fitCaption(label);
        const QRect shown = label->geometry();
        if (!c.moves) {
            EXPECT_EQ(shown, c.place) << c.what;
        } else {
            expectShownWhole(label, c.what);
            // Left-aligned text must keep its left edge, so the box may grow only to the right.
            if (c.align & Qt::AlignLeft) {
                EXPECT_EQ(shown.left(), c.place.left()) << c.what;
            } else if (c.siblings.empty()) {
                // The centre is held only where there are no neighbours, since a close one pushes
                // the growth to the other side. One pixel is allowed because an odd growth can't
                // be split evenly.
                EXPECT_LE(std::abs(shown.center().x() - c.place.center().x()), 1) << c.what;
            }
            EXPECT_EQ(shown.top(), c.place.top()) << c.what;
        }
        // Deleted before the next round, where it would count as a sibling in the same place.
        delete label;
    }

    // A two-line caption a little narrow for its lines: wider, and deep
    // enough to show the second line whole.
    const QString kanji = QStringLiteral("進化進化進化進化");
    QLabel twoLines(kanji, &parent);
    twoLines.setWordWrap(true);
    twoLines.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Two pixels short of four characters. At 12 pixels a character that is 46 instead of 48, so
    // only three fit on a line and the eight characters would wrap to three lines. The height is
    // three pixels short of two lines.
    const QRect place(100, 10, fm.horizontalAdvance(kanji.left(4)) - 2, 2 * line - 3);
    twoLines.setGeometry(place);
    ui::fitCaption(&twoLines);
    expectShownWhole(&twoLines, "two lines");
    // Growing downwards for a third line would also show everything, so the height is held to two
    // lines.
    EXPECT_LE(drawnCaption(&twoLines).height(), 2 * line) << "still two lines";
}

class CaptionsTest : public MainWindowTest {
  protected:
    // Gives null unless exactly one such window exists, so a second one opened by mistake fails
    // the caller's assertion too.
    ui::Form2* openConditions() {
        QTest::mouseClick(window->Command1, Qt::LeftButton); // "条件設定"
        const auto open = window->findChildren<ui::Form2*>();
        return open.size() == 1 ? open.front() : nullptr;
    }
};

TEST_F(CaptionsTest, CaptionsShowWholeInTheirNeighboursFont) {
    ui::Form2* conditions = openConditions();
    ASSERT_TRUE(conditions);
    struct Row {
        QWidget* window;
        QString label;
        QString neighbour; // the same font
        QRect place;       // twips
        QString text;
    };
    std::vector<Row> rows = {
        {window.get(), QStringLiteral("Label37"), QStringLiteral("Label38"),
         ui::twipsRect(120, 240, 735, 375), QStringLiteral("進化するﾍﾟｯﾄ番号")},
        {window.get(), QStringLiteral("Label40"), QStringLiteral("Label41"),
         ui::twipsRect(2520, 240, 735, 375), QStringLiteral("進化するﾍﾟｯﾄ番号")},
    };
    // The three labels share one place, yet none may overlap a sibling below, so each has to sit
    // in a parent of its own.
    for (int k = 0; k < 3; ++k) {
        rows.push_back({conditions, QStringLiteral("Label11(%1)").arg(k),
                        QStringLiteral("Label10(%1)").arg(k), ui::twipsRect(3240, 960, 495, 255),
                        QStringLiteral("うんち")});
    }
    for (const Row& row : rows) {
        const std::string what = row.label.toStdString();
        const auto* label = row.window->findChild<QLabel*>(row.label);
        const auto* neighbour = row.window->findChild<QLabel*>(row.neighbour);
        ASSERT_TRUE(label && neighbour) << what;
        EXPECT_EQ(label->text(), row.text) << what;
        // The caption must not be made to fit by giving it a smaller font than its neighbour's.
        EXPECT_EQ(label->font(), neighbour->font()) << what;
        expectShownWhole(label, what);
        // Stricter than expectShownWhole: here the whole boxes must stay apart, not just the text
        // and the siblings.
        for (const QWidget* sibling : siblingsOf(label)) {
            EXPECT_FALSE(sibling->geometry().intersects(label->geometry()))
                << what << " overlaps " << sibling->objectName().toStdString();
        }
        // Still where it was placed: about the same centre and top.
        EXPECT_LE(std::abs(label->geometry().center().x() - row.place.center().x()), 1) << what;
        EXPECT_EQ(label->y(), row.place.y()) << what;
    }
}

TEST_F(CaptionsTest, CaptureCheckBoxesShowTheirIndicatorAndCaptionInLine) {
    auto* first = find<QCheckBox>(QStringLiteral("Check(0)"));
    ASSERT_TRUE(first);
    // Boxes 0 and 3 share a row, as do 1 and 4, 2 and 5.
    const auto indicatorTop = [](const QCheckBox* box) {
        QStyleOptionButton option;
        // initFrom() takes over the widget's general state such as its rectangle and font metrics,
        // but not the caption, which is set separately.
        option.initFrom(box);
        option.text = box->text();
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        EXPECT_TRUE(box->rect().contains(indicator)) << box->objectName().toStdString();
        // In the parent's coordinates, so that the tops of two boxes in the same parent can be
        // compared.
        return box->y() + indicator.top();
    };
    for (int k = 0; k < 6; ++k) {
        auto* box = find<QCheckBox>(QStringLiteral("Check(%1)").arg(k));
        ASSERT_TRUE(box);
        const std::string what = box->objectName().toStdString();
        EXPECT_EQ(box->font(), first->font()) << what;
        // The size hint includes the indicator and its gap as well as the caption, so this checks
        // more than the text's width.
        EXPECT_LE(box->sizeHint().width(), box->width()) << what;
        EXPECT_LE(QFontMetrics(box->font()).height(), box->contentsRect().height()) << what;
        // Gives each box its partner in the row, in both directions: 1 leads to 4, and 4 leads to
        // (4 + 3) % 6 = 1.
        auto* beside = find<QCheckBox>(QStringLiteral("Check(%1)").arg((k + 3) % 6));
        EXPECT_EQ(indicatorTop(box), indicatorTop(beside)) << what;
    }
    EXPECT_EQ(find<QCheckBox>(QStringLiteral("Check(3)"))->text(), QStringLiteral("ｼﾞｬﾝｸﾞﾙ"));
}
