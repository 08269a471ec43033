/*
 * Keeps two stacks of pet numbers and moves the document's current pet through them. A remembered
 * move pushes the pet being left and empties the forward stack; back() and forward() pop from one
 * stack and push the current pet onto the other. The document's notices keep shown_ and before_ up
 * to date, so wentTo() can still name the pet left once the move is over.
 */
#include "document/navigator.h"

#include "data/pet_moves.h"
#include "document/pet_document.h"

namespace mokorin {

Navigator::Navigator(PetDocument& doc, QObject* parent)
    : QObject(parent), doc_(doc), shown_(doc.currentPet()) {
    connect(&doc_, &PetDocument::changed, this, [this](const DocumentChange& change) {
        if (change.has(DocumentChange::CurrentPet) && change.pet != shown_) {
            before_ = shown_;
            shown_ = change.pet;
        }
    });
}

// Call it before the move: it stores the document's current pet as the one left.
void Navigator::remember(int pet) {
    if (pet != doc_.currentPet()) {
        back_.push_back(doc_.currentPet());
        forward_.clear();
        emit historyChanged();
    }
}

void Navigator::goTo(int pet) {
    if (pet < 1 || pet > doc_.petCount()) {
        return;
    }
    remember(pet);
    doc_.setCurrentPet(pet);
}

void Navigator::wentTo(int pet) {
    if (pet != doc_.currentPet()) {
        goTo(pet);
    } else if (before_ >= 1 && before_ != pet) {
        back_.push_back(before_);
        forward_.clear();
        emit historyChanged();
    }
}

void Navigator::moveAlong(std::vector<int>& from, std::vector<int>& to) {
    // Pets beyond a lowered count are passed over.
    while (!from.empty()) {
        const int pet = from.back();
        from.pop_back();
        if (pet >= 1 && pet <= doc_.petCount() && pet != doc_.currentPet()) {
            to.push_back(doc_.currentPet());
            emit historyChanged();
            doc_.setCurrentPet(pet);
            return;
        }
    }
    // Nothing usable was left, but the stack has been emptied, so canGoBack() or canGoForward()
    // may have changed.
    emit historyChanged();
}

void Navigator::back() {
    moveAlong(back_, forward_);
}

void Navigator::forward() {
    moveAlong(forward_, back_);
}

void Navigator::renumbered(int from, int to) {
    for (std::vector<int>* visited : {&back_, &forward_}) {
        for (int& pet : *visited) {
            pet = movedNumber(pet, from, to);
        }
    }
}

} // namespace mokorin
