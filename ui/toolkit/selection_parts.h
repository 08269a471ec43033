#pragma once
// Putting together data an X11 selection owner sends in parts (INCR): each
// part is appended until an empty one ends it. Kept apart from the reader's
// connection so that it can be checked without a display.

#include <cstddef>
#include <string>
#include <string_view>

namespace mokorin::ui {

class SelectionParts {
  public:
    enum class Step { More, Done, TooLarge };

    explicit SelectionParts(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // An empty part ends the data; nothing after it is taken. Past
    // `maxBytes` in all, the data is given up (TooLarge), likewise for good.
    Step add(std::string_view part) {
        if (over_) {
            return Step::TooLarge;
        }
        if (done_ || part.empty()) {
            done_ = true;
            return Step::Done;
        }
        if (part.size() > maxBytes_ - whole_.size()) {
            over_ = true;
            whole_.clear();
            return Step::TooLarge;
        }
        whole_ += part;
        return Step::More;
    }

    const std::string& whole() const { return whole_; }
    std::string take() { return std::move(whole_); }

  private:
    std::size_t maxBytes_;
    std::string whole_;
    bool over_ = false;
    bool done_ = false;
};

} // namespace mokorin::ui
