// What the compare window takes into the document: values, a frame, whole
// pets; each action one undo step, after which the window follows the
// document's notices like any other view.
#include "ui/compare/compare_window.h"

#include "data/pet_compare.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "frames/frame_layout.h"
#include "io/error_text.h"
#include "ui/compare/compare_model.h"
#include "ui/parameter_columns.h"
#include "ui/user_dialogs.h"

#include <QButtonGroup>
#include <QTreeWidget>

#include <algorithm>

namespace mokorin::ui {

// Checks the match itself instead of relying on the button's state, as the other table is indexed
// by this pet just below.
void CompareWindow::takeValues() {
    const int pet = chosenPet_;
    if (pet < 1 || model_->matchOf(pet) != PetMatch::Differs) {
        return;
    }
    const ParamBlock& there = other_->PetParam[static_cast<std::size_t>(pet)];
    std::vector<const PetField*> fields;
    std::vector<int> bytes;
    for (const QTreeWidgetItem* item : fields_->selectedItems()) {
        // A byte row carries -1 as its column, and its offset in the second role.
        if (const int column = item->data(0, Qt::UserRole).toInt(); column >= 0) {
            fields.push_back(parameterColumns()[static_cast<std::size_t>(column)].field);
        } else {
            bytes.push_back(item->data(0, Qt::UserRole + 1).toInt());
        }
    }
    if (fields.size() == 1 && bytes.empty()) {
        // Named by the field's caption, as an edit in the main window is.
        setField(doc_, pet, *fields.front(), readField(there, *fields.front()));
        return;
    }
    // Without a selected row there is nothing to change, so no undo step is made.
    if (fields.empty() && bytes.empty()) {
        return;
    }
    editPets(
        doc_,
        [&](PetTable& table) {
            // Writes go to the table editPets() hands over, while `there` stays a view of the
            // other file. All selected values go in with this one call.
            ParamBlock& block = table.PetParam[static_cast<std::size_t>(pet)];
            for (const PetField* field : fields) {
                writeField(block, *field, readField(there, *field));
            }
            for (const int offset : bytes) {
                block[static_cast<std::size_t>(offset)] = there[static_cast<std::size_t>(offset)];
            }
        },
        QStringLiteral("値を取り込む（ペット %1）").arg(pet));
}

// Takes just the checked frame; the pet's parameters and its other frames stay as they are.
void CompareWindow::takeFrame() {
    const int pet = chosenPet_;
    const int slot = frameGroup_->checkedId();
    if (pet < 1 || slot < 0 || model_->matchOf(pet) != PetMatch::Differs) {
        return;
    }
    FrameData frame{};
    const ImageBlock& there = other_->PetImage[static_cast<std::size_t>(pet)];
    std::copy_n(there.begin() + frameOffset(slot), FrameBytes, frame.begin());
    doc_.setFrame(pet, slot, frame,
                  QStringLiteral("コマを取り込む（%1）").arg(frameCaptionText(slot)));
}

// A pet that differs is taken over its own number; one found only in the other file is taken when
// it fits right after the last pet here. The same condition enables the button.
void CompareWindow::takePet() {
    const int pet = chosenPet_;
    const PetMatch match = pet >= 1 ? model_->matchOf(pet) : PetMatch::Same;
    if (match != PetMatch::Differs && !(match == PetMatch::OnlyThere && placeable(pet))) {
        return;
    }
    const int pets[] = {pet};
    // The pet keeps its number: pet 5 goes to place 5. A refusal comes back as an error and is
    // shown.
    if (const Result<void> placed = placePets(doc_, carryPets(*other_, pets), pet, refChoice(),
                                              QStringLiteral("ペットを取り込む（%1）").arg(pet));
        !placed) {
        dialogs_.showError(this, errorText(placed.error()));
    }
}

void CompareWindow::takeSelectedPets() {
    std::vector<int> pets;
    // Pets that are the same or only in this file are skipped, which can split a run: of 3, 4 and
    // 5 with 4 the same, 3 and 5 are placed separately.
    for (const int pet : selectedPets()) {
        const PetMatch match = model_->matchOf(pet);
        if (match == PetMatch::Differs || match == PetMatch::OnlyThere) {
            pets.push_back(pet);
        }
    }
    if (pets.empty()) {
        return;
    }
    // Each run of neighbouring numbers is placed where it stands, in order,
    // so that pets only the other file has append one after another; all on
    // one copy, one step.
    auto table = std::make_unique<PetTable>(doc_.pets());
    // Relies on selectedPets() giving ascending numbers. For 2, 3, 5, 11, 12 the runs are 2-3, 5
    // and 11-12; with 10 pets here, the last run starts at the first free number.
    for (std::size_t first = 0; first < pets.size();) {
        std::size_t end = first + 1;
        while (end < pets.size() && pets[end] == pets[end - 1] + 1) {
            ++end;
        }
        const std::span<const int> run(pets.data() + first, end - first);
        if (const Result<void> placed =
                mokorin::placePets(*table, carryPets(*other_, run), run.front(), refChoice());
            !placed) {
            dialogs_.showError(this, errorText(placed.error()));
            // Leaving here drops the copy, so the document stays as it was even when earlier runs
            // had been placed.
            return;
        }
        first = end;
    }
    const QString what = pets.size() == 1
                             ? QStringLiteral("ペットを取り込む（%1）").arg(pets.front())
                             : QStringLiteral("ペットを取り込む（%1 匹）").arg(pets.size());
    doc_.replacePets(*table, pets.front(), what, doc_.currentPet());
}

} // namespace mokorin::ui
