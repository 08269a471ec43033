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

namespace {
// Writes every size the window takes into the run's record.
class SizeKeeper : public QObject {
  public:
    SizeKeeper(QWidget& window, QSize& size) : QObject(&window), size_(size) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            size_ = static_cast<QWidget*>(watched)->size();
        }
        return false;
    }

  private:
    QSize& size_;
};
} // namespace

void placeOverOwner(QWidget& window, const QWidget& owner, QSize& remembered) {
    window.resize(remembered);
    window.move(owner.frameGeometry().center() - window.rect().center());
    new SizeKeeper(window, remembered);
}

} // namespace mokorin::ui
