/*
 * Helpers that size, place and time windows. Two event filters, each a child of the window it
 * serves, do the work that outlasts a call: one waits for the first expose and then removes
 * itself, the other copies each new size into the caller's variable. Font and title must be set
 * before makeRoomForCaption or askedOk, since the width is measured from them at that moment.
 */
#include "ui/toolkit/window_rules.h"

#include "ui/toolkit/twips.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace mokorin::ui {

namespace {

class FirstExpose : public QObject {
  public:
    FirstExpose(QWidget* window, std::function<void()> run)
        : QObject(window), window_(window), run_(std::move(run)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Expose also arrives when a window stops being visible, so isExposed() decides.
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // A zero timer lets the expose event finish first; with window_ as context, the run is
            // dropped if the window dies before.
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
    // A second screen's geometry may start at 1920, so its left and top are added in.
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
}

void whenOnScreen(QWidget* window, std::function<void()> run) {
    QWindow* handle = window->windowHandle();
    // With no native window yet there is nothing to filter, so the run just waits for the event
    // loop.
    if (!handle || handle->isExposed()) {
        QTimer::singleShot(0, window, std::move(run));
        return;
    }
    handle->installEventFilter(new FirstExpose(window, std::move(run)));
}

int captionBarWidth(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Three buttons about a line high on one side, and a margin. Title bars
    // centre the caption on the whole bar, so that side's room counts twice.
    const int buttons = 3 * (metrics.height() + 5) + metrics.height() / 2;
    // With a line height of 16, buttons is 3 * 21 + 8 = 71, so a 100 pixel caption needs 242.
    const int width = metrics.horizontalAdvance(window.windowTitle()) + 2 * buttons;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    // An unset variable reads as 0 and changes nothing; at 1.5, 242 becomes 162, rounded up so the
    // caption still fits.
    return scale > 1 ? static_cast<int>(std::ceil(width / scale)) : width;
}

void makeRoomForCaption(QWidget& window) {
    const int width = captionBarWidth(window);
    window.setMinimumWidth(width);
    if (window.width() < width) {
        window.resize(width, window.height());
    }
}

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

bool askedOk(QDialog& dialog) {
    makeRoomForCaption(dialog);
    return dialog.exec() == QDialog::Accepted;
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
    // Owned by the window and writing through a reference, so remembered must outlive the window.
    new SizeKeeper(window, remembered);
}

} // namespace mokorin::ui
