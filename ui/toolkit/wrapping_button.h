#pragma once
// A push button whose caption wraps to its width, character by character if
// need be: a tall narrow button shows its caption as a column.

#include <QPushButton>

namespace mokorin::ui {

class WrappingButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mokorin::ui
