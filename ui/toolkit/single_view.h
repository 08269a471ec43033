#pragma once
// How a modeless window that exists once at a time is opened: the open one
// is brought to the front, or a new one is made, placed and shown.

#include "ui/toolkit/window_rules.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace mokorin::ui {

// What a view does once it is first shown: nothing unless it says so.
struct NothingOnShow {
    void operator()(QWidget&) const {}
};

// Shows the window `open` points at, or one `make()` returns (kept in `open`
// until it is deleted), then `shown(window)` once; raises and activates it
// either way.
template <class Window, class Make, class Shown = NothingOnShow>
Window* showSingleWindow(QPointer<Window>& open, Make&& make, Shown shown = {}) {
    if (!open) {
        open = make();
        open->show();
        shown(*open);
    }
    open->raise();
    open->activateWindow();
    return open.data();
}

// showSingleWindow for a view: a new one opens over `owner` at the size the
// view had last in this run (`remembered`; an invalid size takes the new
// window's own), or, without an owner, at that size centred on the screen.
template <class Window, class Make, class Shown = NothingOnShow>
Window* showSingleView(QPointer<Window>& open, QWidget* owner, QSize& remembered, Make&& make,
                       Shown shown = {}) {
    const auto placed = [&]() -> Window* {
        Window* window = make();
        if (!remembered.isValid()) {
            remembered = window->size();
        }
        if (owner) {
            placeOverOwner(*window, *owner, remembered);
        } else {
            window->resize(remembered);
            centreOnScreen(window);
        }
        return window;
    };
    return showSingleWindow(open, placed, shown);
}

} // namespace mokorin::ui
