#pragma once
// The pets visited, for 戻る and 進む, beside the document and without
// widgets. A move made on the user's behalf (GO, ペット番号へ移動, a click in
// the overview or the graph) goes through goTo() and is remembered; ▲ ▼ and
// the pet number list move without being remembered. Every move is the
// document's current pet changing; the windows follow the document.

#include <QObject>

#include <vector>

namespace mokorin {

class PetDocument;

class Navigator : public QObject {
    Q_OBJECT
  public:
    explicit Navigator(PetDocument& doc, QObject* parent = nullptr);

    // Makes `pet` current, remembering the pet left; a number outside
    // 1..PetCount does nothing.
    void goTo(int pet);
    // Remembers the pet left for a move to `pet` that the caller makes itself.
    void remember(int pet);
    // A view made `pet` current itself (a click in the graph): remember the
    // pet shown before it.
    void wentTo(int pet);
    void back();
    void forward();
    bool canGoBack() const { return !back_.empty(); }
    bool canGoForward() const { return !forward_.empty(); }
    // Pet `from` now has number `to`: the pets remembered keep their place
    // under their new numbers.
    void renumbered(int from, int to);

  signals:
    void historyChanged();

  private:
    void moveAlong(std::vector<int>& from, std::vector<int>& to);

    PetDocument& doc_;
    std::vector<int> back_;
    std::vector<int> forward_;
    int shown_ = 0;  // the current pet as last seen
    int before_ = 0; // the one current before it
};

} // namespace mokorin
