#pragma once
// Small constructors shared by the windows: names of indexed controls and
// push buttons placed in twips.

#include "ui/toolkit/twips.h"

#include <QPushButton>
#include <QString>

namespace mokorin::ui {

// Enter presses the button while it has the focus, as Space does; a button
// without the focus is never pressed by Enter, for these windows have no
// default button.
void pressOnEnter(QAbstractButton* button);

// "Combo_LSUse(1)": the object name of control k of an indexed group.
inline QString indexedName(const char* name, int k) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k);
}

// A push button that answers Enter only when it has the focus.
template <typename Button = QPushButton>
Button* makeButton(QWidget* parent, const QString& name, const QString& caption, int l, int t,
                   int w, int h) {
    auto* button = new Button(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    pressOnEnter(button);
    placeTwips(button, l, t, w, h);
    return button;
}

} // namespace mokorin::ui
