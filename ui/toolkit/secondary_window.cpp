/*
 * Esc and the close box both end in closeEvent, which either refuses and changes nothing or runs
 * the hook, then the callback.
 */
#include "ui/toolkit/secondary_window.h"

#include "ui/toolkit/window_rules.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace mokorin::ui {

SecondaryWindow::SecondaryWindow(QWidget& owner, std::function<void()> giveBack)
    : QWidget(&owner, OwnedWindow), giveBack_(std::move(giveBack)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose(this)) {
        event->ignore();
        return;
    }
    closing();
    // An empty function would throw std::bad_function_call here, so callers must pass one.
    giveBack_();
    event->accept();
}

void SecondaryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mokorin::ui
