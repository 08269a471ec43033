// The underlay's pet: the pet drawn (its frames as drawn so far) or any
// other pet of the file (its frames as the document holds them, followed
// as they change). The pets it evolves from and into come first.

#include "ui/frame_painter.h"

#include "data/pet_graph.h"
#include "document/document_change.h"
#include "document/pet_document.h"
#include "ui/crisp_frame.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

#include <map>

namespace mokorin::ui {

namespace {

enum Kin : unsigned { From = 1, Into = 2 };

// The pets `pet` evolves from and into, by conditions and life stones.
std::map<int, unsigned> kinOf(const PetTable& table, int pet) {
    std::map<int, unsigned> kin;
    for (const EvolutionEdge& e : evolutionEdges(table)) {
        // Stones nobody set lead every pet to pet 1, which would make it kin of all.
        if (e.dangling || e.from == e.to ||
            (e.kind == EdgeKind::LifeStone && stonesAsAtStartup(table, {e.from}))) {
            continue;
        }
        if (e.to == pet) {
            kin[e.from] |= From;
        } else if (e.from == pet) {
            kin[e.to] |= Into;
        }
    }
    return kin;
}

QIcon frontIcon(const PetTable& table, int pet) {
    return frameIcon(frameOf(table.PetImage[static_cast<std::size_t>(pet)], 0), 1);
}

} // namespace

int FramePainter::underlayPet() const {
    const int pet = underlayPet_->currentData().toInt();
    return pet >= 1 && pet <= doc_.pets().PetCount ? pet : pet_;
}

void FramePainter::fillUnderlayPets() {
    const PetTable& table = doc_.pets();
    // The pet chosen stays chosen while it is in the file.
    const int kept = underlayPet_->count() > 0 ? underlayPet() : pet_;
    const QSignalBlocker quiet(underlayPet_);
    underlayPet_->clear();
    underlayPet_->addItem(frontIcon(table, pet_), QStringLiteral("このペット（%1）").arg(pet_),
                          pet_);
    const std::map<int, unsigned> kin = kinOf(table, pet_);
    for (const auto& [pet, how] : kin) {
        const QString role = how == (From | Into) ? QStringLiteral("進化元・進化先")
                             : how == From        ? QStringLiteral("進化元")
                                                  : QStringLiteral("進化先");
        underlayPet_->addItem(frontIcon(table, pet),
                              QStringLiteral("ペット%1（%2）").arg(pet).arg(role), pet);
    }
    underlayPet_->insertSeparator(underlayPet_->count());
    for (int pet = 1; pet <= table.PetCount; ++pet) {
        if (pet != pet_ && !kin.contains(pet)) {
            underlayPet_->addItem(frontIcon(table, pet), QStringLiteral("ペット%1").arg(pet), pet);
        }
    }
    const int at = underlayPet_->findData(kept);
    underlayPet_->setCurrentIndex(at >= 0 ? at : 0);
}

FrameData FramePainter::underlayFrame(int slot) const {
    const int pet = underlayPet();
    if (pet == pet_) {
        return frameAt(slot); // as drawn so far, not as the pet holds it
    }
    return frameOf(doc_.pets().PetImage[static_cast<std::size_t>(pet)], slot);
}

void FramePainter::followDocument(const DocumentChange& change) {
    if (change.reshapes() ||
        (change.has(DocumentChange::Params) && touchesEvolution(change.first, change.last))) {
        fillUnderlayPets();
        chooseUnderlay();
        return;
    }
    if (!change.has(DocumentChange::Frames)) {
        return;
    }
    if (change.hasSlot(0)) {
        const int at = underlayPet_->findData(change.pet);
        if (at >= 0) {
            underlayPet_->setItemIcon(at, frontIcon(doc_.pets(), change.pet));
        }
    }
    if (change.pet != pet_ && change.pet == underlayPet()) {
        chooseUnderlay();
    }
}

} // namespace mokorin::ui
