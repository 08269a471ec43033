// Whole pets copied and pasted through the clipboard, between files and
// between running editors.
#include "ui/main_window.h"

#include "data/pet_moves.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "io/error_text.h"
#include "io/pet_clip.h"
#include "ui/clipboard_picture.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_clipboard.h"
#include "ui/user_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>

#include <algorithm>

namespace mokorin::ui {

namespace {

// 「ペット 12〜14」, or 「ペット 12」 for one.
QString petRange(int first, int last) {
    return first == last ? QStringLiteral("ペット %1").arg(first)
                         : QStringLiteral("ペット %1〜%2").arg(first).arg(last);
}

} // namespace

// The table's selection counts only if the table shows this form's document. A table open on
// another document, or one with nothing selected, leaves the choice to the current pet.
std::vector<int> Form1::petsToCopy() const {
    // ペット一覧 chooses one pet at a time: its choice is the current pet.
    const ParameterTableWindow* table = ParameterTableWindow::current();
    if (table && &table->document() == &doc_ && table->view()->selectionModel()->hasSelection()) {
        return table->selectedPets();
    }
    return {doc_.currentPet()};
}

void Form1::copyPets() {
    const std::vector<int> pets = petsToCopy();
    QGuiApplication::clipboard()->setMimeData(petsMimeData(doc_.pets(), pets));
}

void Form1::pastePets() {
    readClipboardForPet({PetClipMime, QStringLiteral("text/plain")},
                        [this](const QMimeData* mime, const QString& whyNot, int pet) {
                            pastePetsFrom(mime, whyNot, pet);
                        });
}

// The steps run from reading through the questions to placing, and placePets alone changes the
// document, so every earlier return leaves it untouched. The target pet is the one that was
// current when the paste was asked for.
void Form1::pastePetsFrom(const QMimeData* mime, const QString& whyNot, int pet) {
    if (!mime) {
        dialogs_.showError(
            this,
            nothingPasted(whyNot.isEmpty() ? QStringLiteral("クリップボードが空です。") : whyNot));
        return;
    }
    // Read whole before the question: the clipboard may change while it is open.
    const Result<std::vector<CarriedPet>> read = mime->hasFormat(PetClipMime)
                                                     ? decodePetClip(mime->data(PetClipMime))
                                                     : petsFromText(mime->text());
    if (!read) {
        dialogs_.showError(this, nothingPasted(errorText(read.error())));
        return;
    }
    const int count = doc_.petCount();
    const auto pets = static_cast<int>(read->size());
    const auto choice = dialogs_.askPetPaste(this, pets, pet, count);
    if (!choice) {
        return;
    }
    // With 20 pets and 3 to paste, appending gives 21 to 23, while pasting at pet 19 gives 19 to
    // 21, of which only 19 and 20 exist already.
    const int at = choice->append ? count + 1 : pet;
    const int last = at + pets - 1;
    // Refused before the overwrite is asked about, as placePets would.
    if (last > MaxPet) {
        dialogs_.showError(this, nothingPasted(errorText(Error{.kind = ErrorKind::BadMerge,
                                                               .flaw = Flaw::TooManyPets,
                                                               .value = last,
                                                               .limit = MaxPet})));
        return;
    }
    // Only pets that exist already are looked at, so appending never asks. The first one that is
    // not blank is enough, because the one question covers the whole range up to the last existing
    // pet.
    for (int p = at; p <= std::min(last, count); ++p) {
        if (!isBlankPet(doc_.pets(), p)) {
            if (!dialogs_.confirm(
                    this,
                    QStringLiteral("%1 には値やコマがあります。貼り付けるペットで上書きしますか?\n"
                                   "（元に戻すで戻せます）")
                        .arg(petRange(at, std::min(last, count))),
                    QStringLiteral("上書き(&O)"))) {
                return;
            }
            break;
        }
    }
    // Unlike the question above, this text names the full range, including pets past the present
    // count.
    const QString what =
        QStringLiteral("ペット %1 匹の貼り付け（%2）").arg(pets).arg(petRange(at, last));
    // The size check above does not replace this one: placePets can still refuse, and its reason
    // is shown.
    if (const Result<void> placed = placePets(doc_, *read, at, choice->refs, what); !placed) {
        dialogs_.showError(this, nothingPasted(errorText(placed.error())));
    }
}

} // namespace mokorin::ui
