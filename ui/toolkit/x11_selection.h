#pragma once
// Reading the X11 clipboard with a deadline of our own. Qt waits for the
// program that owns the clipboard for several seconds on every question it
// asks, with no bound we can set: a program that never answers would hold
// the editor that long for each format. This asks over a connection of its
// own, so it can run away from the interface thread and give up in time.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace mokorin::ui {

struct SelectionRead {
    enum class Outcome {
        Read,      // `format` and `bytes` hold what the owner gave
        NoOwner,   // nobody holds the clipboard
        NoFormat,  // the owner offers none of the formats asked for, or refused them
        NoAnswer,  // the owner did not answer in time
        TooLarge,  // the data passed the size asked for
        NoDisplay, // the display could not be reached
    };
    Outcome outcome = Outcome::NoOwner;
    std::string format;
    std::string bytes;
};

// The clipboard (the CLIPBOARD selection) of X display `display` in the first
// format of `wanted` that its owner offers; "image/*" stands for any format
// starting "image/". Large data sent in parts (INCR) is put together. All of
// it within `limit`, and at most `maxBytes`.
SelectionRead readX11Clipboard(const std::string& display, const std::vector<std::string>& wanted,
                               std::chrono::milliseconds limit, std::size_t maxBytes);

// The name of the display an Xlib `Display*` is connected to, as
// readX11Clipboard takes it.
std::string x11DisplayName(void* xlibDisplay);

} // namespace mokorin::ui
