#include "ui/toolkit/controls.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace mokorin::ui {

namespace {

class EnterPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            return false;
        }
        // Shift+Enter and the like stay the window's.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->hasFocus() || !button->isEnabled()) {
            return false;
        }
        button->click();
        return true;
    }
};

} // namespace

void pressOnEnter(QAbstractButton* button) {
    // One filter per button, owned by it: the button may outlive any window.
    button->installEventFilter(new EnterPresses(button));
}

} // namespace mokorin::ui
