/*
 * Caches the results of the rule checks, per pet in byPet_ and flattened by severity in all_ and
 * counts_. Change notices only record what is due, in wholeDue_ or petsDue_, and start a
 * zero-delay timer. The check itself runs in flush, called by that timer or earlier by a reader,
 * which compares the new results with the cached ones and emits changed for the pets that differ.
 */
#include "document/problem_model.h"

#include "data/field_map.h"
#include "document/pet_document.h"

#include <QTimer>

#include <algorithm>

namespace mokorin {

namespace {

// Whether bytes first..last hold a reference to a pet: an edit there may
// leave another pet unreached or change the whole file's life stones, which
// only a check of the whole file sees.
bool touchesReference(const DocumentChange& change) {
    // Both ends of the range are inclusive: a two-byte reference at offset 10 covers bytes 10 to
    // 11.
    return std::ranges::any_of(petReferenceFields(), [&](const PetReference& r) {
        return change.touches(r.offset, r.offset + r.width - 1);
    });
}

// Lets problemsOf return a reference when there is no entry, and stands for the old list of a pet
// that had none.
const std::vector<Problem> None;

} // namespace

ProblemModel& ProblemModel::of(PetDocument& doc) {
    if (auto* model = doc.findChild<ProblemModel*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *model;
    }
    // Not leaked: the constructor makes the document its parent, which deletes it and lets the
    // search above find it next time.
    return *new ProblemModel(doc);
}

ProblemModel::ProblemModel(PetDocument& doc) : QObject(&doc), doc_(doc) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &ProblemModel::flush);
    connect(&doc_, &PetDocument::changed, this, &ProblemModel::onDocChange);
    // The first check covers the whole file and runs at once, so the lists are filled before
    // anyone reads them.
    wholeDue_ = true;
    flush();
}

void ProblemModel::onDocChange(const DocumentChange& change) {
    if (change.reshapes() || (change.has(DocumentChange::Params) && touchesReference(change))) {
        wholeDue_ = true;
        later();
    } else if (change.has(DocumentChange::Params) || change.has(DocumentChange::Frames)) {
        petsDue_.push_back(change.pet);
        later();
    }
}

void ProblemModel::later() {
    if (!timer_->isActive()) {
        // Fires once control is back in the event loop, after the notices sent in the same run of
        // code.
        timer_->start(0);
    }
}

void ProblemModel::flush() {
    if (!wholeDue_ && petsDue_.empty()) {
        return;
    }
    timer_->stop();
    const PetTable& table = doc_.pets();
    const auto size = static_cast<std::size_t>(std::max<int>(table.PetCount, 0)) + 1;
    // Long enough for the old list too, so that pets cut off by a lower count are compared as
    // well. Going from 10 pets to 8, entries 9 and 10 come out empty and are reported if they had
    // problems; the resize below then drops them.
    std::vector<std::vector<Problem>> fresh(std::max(size, byPet_.size()));
    std::vector<bool> checked(fresh.size(), wholeDue_);
    if (wholeDue_) {
        for (const Problem& p : checkFile(table)) {
            fresh[static_cast<std::size_t>(p.pet)].push_back(p);
        }
    } else {
        // The count may have fallen since a pet was noted, and its number indexes checked below.
        std::erase_if(petsDue_, [&](int pet) { return pet < 1 || pet > table.PetCount; });
        // checkPets answers for the pets and every pet referring to them.
        for (const int pet : petsDue_) {
            checked[static_cast<std::size_t>(pet)] = true;
            for (const int from : petsReferringTo(table, pet)) {
                checked[static_cast<std::size_t>(from)] = true;
            }
        }
        for (const Problem& p : checkPets(table, petsDue_)) {
            fresh[static_cast<std::size_t>(p.pet)].push_back(p);
        }
    }
    wholeDue_ = false;
    petsDue_.clear();

    std::vector<int> differ;
    for (std::size_t pet = 0; pet < fresh.size(); ++pet) {
        if (!checked[pet]) {
            // An unchecked pet keeps its old problems. Moving them out is fine, as byPet_ is
            // replaced below.
            if (pet < byPet_.size()) {
                fresh[pet] = std::move(byPet_[pet]);
            }
            continue;
        }
        if (fresh[pet] != (pet < byPet_.size() ? byPet_[pet] : None)) {
            differ.push_back(static_cast<int>(pet));
        }
    }
    fresh.resize(size);
    byPet_ = std::move(fresh);
    if (differ.empty()) {
        return;
    }

    // checkFile's order again: by severity, then pet, each pet's in its order.
    all_.clear();
    // Reached only when some list differs; otherwise all_ and counts_ still match byPet_.
    counts_ = {};
    for (const Severity s : {Severity::Error, Severity::Warning, Severity::Notice}) {
        for (const std::vector<Problem>& pet : byPet_) {
            for (const Problem& p : pet) {
                if (p.severity == s) {
                    all_.push_back(p);
                    ++counts_[static_cast<std::size_t>(s)];
                }
            }
        }
    }
    // Sent last, with the due marks cleared and the lists rebuilt, so a slot that reads the model
    // gets the new results.
    emit changed(differ);
}

const std::vector<Problem>& ProblemModel::problems() {
    flush();
    return all_;
}

// The reference lasts until a later check replaces byPet_, so callers should not store it.
const std::vector<Problem>& ProblemModel::problemsOf(int pet) {
    flush();
    return pet >= 0 && static_cast<std::size_t>(pet) < byPet_.size()
               ? byPet_[static_cast<std::size_t>(pet)]
               : None;
}

std::optional<Severity> ProblemModel::worstOf(int pet) {
    const std::vector<Problem>& problems = problemsOf(pet);
    if (problems.empty()) {
        return std::nullopt;
    }
    // Takes the smallest enum value, which relies on Severity listing the most severe first.
    return std::ranges::min(problems, {}, &Problem::severity).severity;
}

int ProblemModel::count(Severity severity) {
    flush();
    return counts_[static_cast<std::size_t>(severity)];
}

} // namespace mokorin
