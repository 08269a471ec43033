#include "ui/toolkit/window_rules.h"

#include "ui/toolkit/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace mokorin::ui {

bool mayClose(const QWidget* window) {
    return window->isEnabled();
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
}

void setUpWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips) {
    window->setWindowTitle(caption);
    window->resize(twipsSize(widthTwips, heightTwips));
}

} // namespace mokorin::ui
