#include "ui/toolkit/toolkit_style.h"

#include "ui/toolkit/select_list.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace mokorin::ui {

namespace {

constexpr int ArrowWidth = 13;
constexpr int TextIndent = 2;

class ToolkitStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        const QRect base = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_ComboBox || !qobject_cast<const SelectList*>(widget)) {
            return base;
        }
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        const int slimLeft = std::max(arrow.left(), arrow.right() - ArrowWidth + 1);
        switch (sub) {
        case SC_ComboBoxArrow: return base.adjusted(slimLeft - base.left(), 0, 0, 0);
        case SC_ComboBoxEditField: {
            const int frame = option->rect.left() + 1;
            QRect field = base;
            field.setLeft(std::min(base.left(), frame + TextIndent));
            field.setRight(slimLeft - 1);
            return field;
        }
        default: return base;
        }
    }
};

} // namespace

void installToolkitStyle() {
    if (dynamic_cast<ToolkitStyle*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(new ToolkitStyle(QApplication::style()->name()));
}

} // namespace mokorin::ui
