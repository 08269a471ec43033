// The frame painter's tools and how they draw: the tool buttons and their
// keys, symmetry, the pattern and the pixel-perfect pen, and the status line
// that names them.

#include "ui/frame_painter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace mokorin::ui {

namespace {

// Each tool once: its button, key, what a drag does and what Shift makes of it.
struct ToolName {
    PaintGrid::Tool tool;
    // The object name, read as Latin-1 like the key; the other strings are UTF-8 and need
    // fromUtf8().
    const char* name;
    const char* text;
    // In the form QKeySequence parses; also shown in the tool tip.
    const char* key;
    const char* hint;
    // Null where Shift has no special meaning; both the tip and the status line then leave that
    // part out.
    const char* shift; // what Shift does while dragging
};
using T = PaintGrid::Tool;
// The order is the order of the buttons, two to a row. A tool may appear only once, since its
// value is the button's id and toolHint() stops at the first match.
constexpr ToolName ToolNames[] = {
    {T::Pen, "ToolPen", "ペン", "B", "ドラッグで描きます", nullptr},
    {T::Line, "ToolLine", "直線", "L", "始点から終点までドラッグします", "水平・垂直・45°"},
    {T::Rect, "ToolRect", "四角", "R", "角から角までドラッグします", "正方形"},
    {T::FilledRect, "ToolFilledRect", "塗りつぶし四角", "Shift+R", "角から角までドラッグします",
     "正方形"},
    {T::Fill, "ToolFill", "塗りつぶし", "F", "つながった同じ色を塗ります", nullptr},
    {T::Select, "ToolSelect", "選択", "S",
     "範囲をドラッグ、中をドラッグか矢印キーで移動、Delete で消去", nullptr},
    {T::Ellipse, "ToolEllipse", "楕円", "E", "角から角までドラッグします", "円"},
    {T::FilledEllipse, "ToolFilledEllipse", "塗りつぶし楕円", "Shift+E",
     "角から角までドラッグします", "円"},
};

// The status line's words for the tool: "直線: 始点から…（Shift で水平・垂直・45°）".
QString toolHint(PaintGrid::Tool tool) {
    for (const ToolName& t : ToolNames) {
        if (t.tool == tool) {
            QString hint =
                QStringLiteral("%1: %2").arg(QString::fromUtf8(t.text), QString::fromUtf8(t.hint));
            if (t.shift) {
                hint += QStringLiteral("（Shift で%1）").arg(QString::fromUtf8(t.shift));
            }
            return hint;
        }
    }
    // A tool missing from the table gets an empty hint.
    return {};
}

struct PatternName {
    Pattern pattern;
    const char* text;
};
// The order of the pattern box. The first entry becomes the current one when the empty box is
// filled.
constexpr PatternName PatternNames[] = {
    {Pattern::Solid, "ベタ"},    {Pattern::Checker50, "市松 50%"}, {Pattern::Dots25, "点 25%"},
    {Pattern::Dots75, "点 75%"}, {Pattern::Rows, "横じま"},        {Pattern::Columns, "縦じま"},
};

} // namespace

// Builds the buttons and shortcuts from ToolNames. A click and a key both end in chooseTool(), so
// grid, button and status line change together.
void FramePainter::addTools(QVBoxLayout* side) {
    tools_ = new QButtonGroup(this);
    auto* toolRow = new QGridLayout;
    int i = 0;
    for (const ToolName& t : ToolNames) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(t.name));
        b->setText(QString::fromUtf8(t.text));
        QString tip = QStringLiteral("%1 (%2)").arg(b->text(), QLatin1String(t.key));
        if (t.shift) {
            tip +=
                QStringLiteral("\nShift を押しながらドラッグで%1").arg(QString::fromUtf8(t.shift));
        }
        b->setToolTip(tip);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The id is the tool's enum value: chooseTool() finds the button by it, and idClicked is
        // cast back to the tool.
        tools_->addButton(b, static_cast<int>(t.tool));
        // Filled row by row: entry 5, the selection tool, goes to row 2, column 1.
        toolRow->addWidget(b, i / 2, i % 2);
        // A copy for the handler, which runs long after the loop variable is gone.
        const PaintGrid::Tool tool = t.tool;
        connect(new QShortcut(QKeySequence(QLatin1String(t.key)), this), &QShortcut::activated,
                this, [this, tool] { chooseTool(tool); });
        ++i;
    }
    // Only marks the button. idClicked comes from clicks and not from setChecked(), which is also
    // why chooseTool() can check a button without being called again.
    tools_->button(static_cast<int>(T::Pen))->setChecked(true);
    connect(tools_, &QButtonGroup::idClicked, this,
            [this](int id) { chooseTool(static_cast<PaintGrid::Tool>(id)); });
    side->addLayout(toolRow);
    addDrawingOptions(side);
}

// Reads grid_ while building, so the grid must exist first. The signals are connected only after
// the boxes are filled, so setting the first values does not reach the handlers or the status
// line.
void FramePainter::addDrawingOptions(QVBoxLayout* side) {
    const auto check = [this](const char* name, const QString& text, const QString& tip) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tip);
        // A click on the box does not take the keyboard focus; Tab still reaches it.
        box->setFocusPolicy(Qt::TabFocus);
        return box;
    };
    symmetryLeftRight_ = check(
        "SymmetryLeftRight", QStringLiteral("左右対称 (M)"),
        QStringLiteral("縦の軸で左右に写して描きます。軸は上下のつまみをドラッグして動かします"));
    symmetryTopBottom_ = check(
        "SymmetryTopBottom", QStringLiteral("上下対称 (Shift+M)"),
        QStringLiteral("横の軸で上下に写して描きます。軸は左右のつまみをドラッグして動かします"));
    pixelPerfect_ = check("PixelPerfect", QStringLiteral("ピクセルパーフェクト (P)"),
                          QStringLiteral("ペンの線の角にできる余分な点を描きません"));
    // The grid's own setting decides how the box starts.
    pixelPerfect_->setChecked(grid_->pixelPerfect());
    auto* symmetry = new QGridLayout;
    symmetry->addWidget(symmetryLeftRight_, 0, 0);
    symmetry->addWidget(symmetryTopBottom_, 0, 1);
    symmetry->addWidget(pixelPerfect_, 1, 0, 1, 2);
    side->addLayout(symmetry);

    auto* patternRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("模様"), this);
    pattern_ = new QComboBox(this);
    pattern_->setObjectName(QStringLiteral("Pattern"));
    pattern_->setToolTip(QStringLiteral("ペン・塗りつぶし・塗りつぶし四角・塗りつぶし楕円の模様"
                                        "（コマに合わせて並ぶので、となりの線とつながります）"));
    for (const PatternName& p : PatternNames) {
        // The pattern travels as the entry's data, so the handler below does not depend on the
        // position in the list.
        pattern_->addItem(QString::fromUtf8(p.text), static_cast<int>(p.pattern));
    }
    caption->setBuddy(pattern_);
    patternRow->addWidget(caption);
    patternRow->addWidget(pattern_, 1);
    side->addLayout(patternRow);

    const auto showSymmetry = [this] {
        // Starts from the grid's present symmetry and replaces the two switches only, so an axis
        // the user has moved stays where it is when symmetry is turned off and on.
        Symmetry s = grid_->symmetry();
        s.leftRight = symmetryLeftRight_->isChecked();
        s.topBottom = symmetryTopBottom_->isChecked();
        grid_->setSymmetry(s);
        // Repeats the last dot, so that changing an option does not blank the position shown.
        showStatus(statusDot_);
    };
    connect(symmetryLeftRight_, &QCheckBox::toggled, this, showSymmetry);
    connect(symmetryTopBottom_, &QCheckBox::toggled, this, showSymmetry);
    connect(pixelPerfect_, &QCheckBox::toggled, this, [this](bool on) {
        grid_->setPixelPerfect(on);
        showStatus(statusDot_);
    });
    connect(pattern_, &QComboBox::currentIndexChanged, this, [this] {
        grid_->setPattern(static_cast<Pattern>(pattern_->currentData().toInt()));
        showStatus(statusDot_);
    });
    // Dragging an axis in the grid changes no check box, so the status line has to follow the grid
    // itself.
    connect(grid_, &PaintGrid::symmetryChanged, this, [this] { showStatus(statusDot_); });
    // The key toggles the box instead of calling the grid, so it takes the same path as a click
    // and the box always shows the state.
    const auto key = [this](const char* seq, QCheckBox* box) {
        connect(new QShortcut(QKeySequence(QLatin1String(seq)), this), &QShortcut::activated, box,
                &QCheckBox::toggle);
    };
    key("M", symmetryLeftRight_);
    key("Shift+M", symmetryTopBottom_);
    key("P", pixelPerfect_);
}

void FramePainter::chooseTool(PaintGrid::Tool tool) {
    grid_->setTool(tool);
    // Needed when a key chose the tool, as no button was clicked then. The group is exclusive and
    // releases the previous button.
    tools_->button(static_cast<int>(tool))->setChecked(true);
    // A selection belongs to the selection tool and is dropped on leaving it; choosing that tool
    // again while it is active keeps the selection.
    if (tool != PaintGrid::Tool::Select) {
        grid_->setSelection({});
    }
    // No dot is known after the change, so the position reads "(-, -)" until one is reported.
    showStatus(QPoint(-1, -1));
}

// Builds the whole line anew from the grid's state. A negative x stands for no dot.
void FramePainter::showStatus(QPoint dot) {
    // Kept for the option handlers, which redraw the line without a new position.
    statusDot_ = dot;
    const QString where = dot.x() >= 0 ? QStringLiteral("(%1, %2)").arg(dot.x()).arg(dot.y())
                                       : QStringLiteral("(-, -)");
    const QString colours = grid_->blackOnLeft() ? QStringLiteral("左ボタン 黒・右ボタン 白")
                                                 : QStringLiteral("左ボタン 白・右ボタン 黒");
    // The first arg() fills %1 to %3 in one go and leaves %4 for the scale.
    QString text = QStringLiteral("%1　%2　%3　倍率 %4")
                       .arg(where, toolHint(grid_->tool()), colours)
                       .arg(grid_->dotSize());
    const Symmetry& s = grid_->symmetry();
    // An axis in half dots: between two columns, or on one.
    const auto axis = [](int half) {
        // An odd value lies between two columns or rows, an even one on a dot: 31 gives "15|16",
        // 32 gives "16".
        return half % 2 == 1 ? QStringLiteral("%1|%2").arg(half / 2).arg(half / 2 + 1)
                             : QString::number(half / 2);
    };
    if (s.leftRight) {
        text += QStringLiteral("　左右対称（M・軸 %1）").arg(axis(s.axisX2));
    }
    if (s.topBottom) {
        text += QStringLiteral("　上下対称（Shift+M・軸 %1）").arg(axis(s.axisY2));
    }
    // Named only when it makes a difference: the current tool must use patterns, and a solid one
    // is not worth a mention.
    if (grid_->toolTakesPattern() && grid_->pattern() != Pattern::Solid) {
        // The words come from the box, the condition from the grid; the box's handler in
        // addDrawingOptions() passes each choice on to the grid.
        text += QStringLiteral("　模様 %1").arg(pattern_->currentText());
    }
    status_->setText(text);
}

} // namespace mokorin::ui
