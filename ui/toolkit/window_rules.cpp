#include "ui/toolkit/window_rules.h"

#include "ui/toolkit/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace mokorin::ui {

namespace {

class FirstExpose : public QObject {
  public:
    FirstExpose(QWidget* window, std::function<void()> run)
        : QObject(window), window_(window), run_(std::move(run)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, window_, std::move(run_));
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* window_;
    std::function<void()> run_;
};

} // namespace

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

void whenOnScreen(QWidget* window, std::function<void()> run) {
    QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed()) {
        QTimer::singleShot(0, window, std::move(run));
        return;
    }
    handle->installEventFilter(new FirstExpose(window, std::move(run)));
}

void setUpWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips) {
    window->setWindowTitle(caption);
    window->resize(twipsSize(widthTwips, heightTwips));
}

} // namespace mokorin::ui
