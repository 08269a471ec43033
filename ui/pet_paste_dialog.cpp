// The question before pets are pasted: where they go and what becomes of
// their references to one another.
#include "ui/user_dialogs.h"

#include "ui/toolkit/window_rules.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mokorin::ui {

namespace {

// A group of radio buttons, the first checked; the group gives each its index.
QButtonGroup* addChoices(QDialog& dialog, QVBoxLayout& layout, const QString& title,
                         const QString& name, const QStringList& captions) {
    auto* box = new QGroupBox(title, &dialog);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    // A button group is exclusive by default and its first button starts checked, so checkedId()
    // gives the index of a caption, not -1.
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], box);
        button->setObjectName(name + QString::number(i));
        button->setChecked(i == 0);
        group->addButton(button, i);
        column->addWidget(button);
    }
    layout.addWidget(box);
    return group;
}

} // namespace

// Runs the question and turns the checked buttons into a PetPasteChoice. An answer other than OK
// gives nullopt, which the caller must take as "paste nothing". The three numbers only fill the
// sentence at the top; they do not change which choices are offered.
std::optional<PetPasteChoice> QtUserDialogs::askPetPaste(QWidget* parent, int count, int current,
                                                         int petCount) {
    // The dialog lives on the stack and owns its widgets, so the button groups must be read before
    // this function returns.
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("PetPasteDialog"));
    ask.setWindowTitle(QStringLiteral("ペットを貼り付け"));
    auto* layout = new QVBoxLayout(&ask);
    auto* what = new QLabel(
        QStringLiteral("ペット %1 匹を貼り付けます（現在のペットは %2、ペットの総数は %3 匹）。")
            .arg(count)
            .arg(current)
            .arg(petCount),
        &ask);
    what->setWordWrap(true);
    layout->addWidget(what);
    QButtonGroup* place = addChoices(
        ask, *layout, QStringLiteral("貼り付ける場所"), QStringLiteral("PetPastePlace"),
        {QStringLiteral("現在のペットから上書き"), QStringLiteral("最後のペットの後に追加")});
    QButtonGroup* refs =
        addChoices(ask, *layout, QStringLiteral("ペット番号を指す値（進化先・ライフストーン）"),
                   QStringLiteral("PetPasteRefs"),
                   {QStringLiteral("貼り付けるペット同士の参照を新しい番号に付け替える"),
                    QStringLiteral("そのまま"), QStringLiteral("外す（0）")});
    layout->addWidget(okCancelButtons(ask));
    if (!askedOk(ask)) {
        return std::nullopt;
    }
    // Indexed by the id of the checked button, so the order must follow the captions above: 0
    // renumbers the references, 1 keeps them, 2 clears them. Reorder both together.
    constexpr std::array<RefChoice, 3> choices = {RefChoice::Remap, RefChoice::Keep,
                                                  RefChoice::Clear};
    // Id 1 is the second place caption, adding after the last pet; id 0 overwrites from the
    // current pet on.
    return PetPasteChoice{.append = place->checkedId() == 1,
                          .refs = choices[static_cast<std::size_t>(refs->checkedId())]};
}

} // namespace mokorin::ui
