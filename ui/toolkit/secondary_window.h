#pragma once
// A window that its owner opens after disabling itself: it stays above the
// owner, ignores its close box while it is disabled itself (a window of its
// own is open), and when it closes gives the owner back.

#include <QWidget>

#include <functional>

namespace mokorin::ui {

class SecondaryWindow : public QWidget {
    Q_OBJECT
  public:
    // `giveBack` runs when the window closes; the window deletes itself.
    SecondaryWindow(QWidget& owner, std::function<void()> giveBack);

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window as its close box does.
    void keyPressEvent(QKeyEvent* event) override;
    // Runs before the owner is given back.
    virtual void closing() {}

  private:
    std::function<void()> giveBack_;
};

} // namespace mokorin::ui
