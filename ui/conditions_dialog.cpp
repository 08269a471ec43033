#include "ui/conditions_dialog.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "ui/num_text.h"
#include "ui/toolkit/caption_fit.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/indexed_group.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/select_list.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_rules.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstring>

namespace mokorin::ui {

namespace {

constexpr int ClientWidth = 5460;
constexpr int ClientHeight = 4890;
constexpr int FrameStep = 1440;
constexpr int ListHeight = 300;
constexpr int LabelHeight = 255;
constexpr int Row0 = 240;
constexpr int Row1 = 600;
constexpr int Row2 = 960;

// A control inside Frame1(k): a list (no text) or a label. Places are
// relative to the frame; created in this order, which is also the tab order.
struct Slot {
    const char* name;
    const char* text;
    int top, left, width;
};
constexpr std::array<Slot, 25> Layout = {{
    {"Combo_ShinkaPet", nullptr, Row0, 240, 855},
    {"Label2", "知能", Row0, 1200, 495},
    {"Combo_Chinou", nullptr, Row0, 1680, 735},
    {"Combo_ChinouUpDown", nullptr, Row0, 2400, 735},
    {"Label3", "機嫌", Row0, 3240, 495},
    {"Combo_Kigen", nullptr, Row0, 3720, 735},
    {"Combo_KigenUpDown", nullptr, Row0, 4440, 735},
    {"Label4", "体重", Row1, 120, 495},
    {"Combo_WeightMin", nullptr, Row1, 600, 735},
    {"Label5", "～", Row1, 1320, 255},
    {"Combo_WeightMax", nullptr, Row1, 1560, 735},
    {"Label6", "の", Row1, 2280, 255},
    {"Combo_WeightInOut", nullptr, Row1, 2520, 615},
    {"Label10", "病気", Row1, 3240, 495},
    {"Combo_Sick", nullptr, Row1, 3720, 735},
    {"Combo_SickUpDown", nullptr, Row1, 4440, 735},
    {"Label7", "お腹", Row2, 120, 495},
    {"Combo_OnakaMin", nullptr, Row2, 600, 735},
    {"Label8", "～", Row2, 1320, 255},
    {"Combo_OnakaMax", nullptr, Row2, 1560, 735},
    {"Label9", "の", Row2, 2280, 255},
    {"Combo_OnakaInOut", nullptr, Row2, 2520, 615},
    {"Label11", "うんち", Row2, 3240, 495},
    {"Combo_Unchi", nullptr, Row2, 3720, 735},
    {"Combo_UnchiUpDown", nullptr, Row2, 4440, 735},
}};

// The last frame's top row starts further left, with a wider mode list.
struct Shift {
    const char* name;
    int left, width;
};
constexpr std::array<Shift, 4> LastFrameTopRow = {{
    {"Combo_ShinkaPet", 120, 855},
    {"Label2", 1080, 495},
    {"Combo_Chinou", 1560, 735},
    {"Combo_ChinouUpDown", 2280, 855},
}};

} // namespace

struct Form2::ListKind {
    const char* name;
    std::vector<SelectList*> Form2::*group;
    int offset;        // in the condition entry
    std::uint8_t mask; // the CondFlags bit of a two-item list; 0 for the others

    // The field the list of entry k shows.
    const PetField& field(int k) const { return *petField(condField(k, offset), mask); }
};

std::span<const Form2::ListKind> Form2::lists() {
    static constexpr std::array<ListKind, 15> Lists = {{
        {"Combo_ShinkaPet", &Form2::Combo_ShinkaPet, Cond::ShinkaPet, 0},
        {"Combo_Chinou", &Form2::Combo_Chinou, Cond::Chinou, 0},
        {"Combo_Kigen", &Form2::Combo_Kigen, Cond::Kigen, 0},
        {"Combo_WeightMin", &Form2::Combo_WeightMin, Cond::WeightMin, 0},
        {"Combo_WeightMax", &Form2::Combo_WeightMax, Cond::WeightMax, 0},
        {"Combo_OnakaMin", &Form2::Combo_OnakaMin, Cond::OnakaMin, 0},
        {"Combo_OnakaMax", &Form2::Combo_OnakaMax, Cond::OnakaMax, 0},
        {"Combo_Sick", &Form2::Combo_Sick, Cond::Sick, 0},
        {"Combo_Unchi", &Form2::Combo_Unchi, Cond::Unchi, 0},
        {"Combo_ChinouUpDown", &Form2::Combo_ChinouUpDown, Cond::CondFlags, CondFlag::Chinou},
        {"Combo_KigenUpDown", &Form2::Combo_KigenUpDown, Cond::CondFlags, CondFlag::Kigen},
        {"Combo_WeightInOut", &Form2::Combo_WeightInOut, Cond::CondFlags, CondFlag::Weight},
        {"Combo_OnakaInOut", &Form2::Combo_OnakaInOut, Cond::CondFlags, CondFlag::Onaka},
        {"Combo_SickUpDown", &Form2::Combo_SickUpDown, Cond::CondFlags, CondFlag::Sick},
        {"Combo_UnchiUpDown", &Form2::Combo_UnchiUpDown, Cond::CondFlags, CondFlag::Unchi},
    }};
    return Lists;
}

Form2::Form2(QWidget& main, PetDocument& doc, std::function<void()> giveBack)
    : SecondaryWindow(main, std::move(giveBack)), doc_(doc) {
    setObjectName(QStringLiteral("Form2"));
    setUpWindow(this, QStringLiteral("進化条件設定"), ClientWidth, ClientHeight);

    for (int k = 0; k < ConditionCount; ++k) {
        buildEntry(k);
    }
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("設定する"), 720, 4440,
                          1575, 375);
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("キャンセル"), 3240,
                          4440, 1575, 375);

    for (const ListKind& kind : lists()) {
        const ListKind* kp = &kind;
        connectIndexed(this->*kind.group, &SelectList::selectionChanged, this,
                       [kp](Form2* self, int k, int index) { self->onChosen(*kp, k, index); });
    }
    connect(Command1, &QPushButton::clicked, this, &Form2::onCommit);
    connect(Command2, &QPushButton::clicked, this, &Form2::onCancel);
}

void Form2::buildEntry(int k) {
    auto* frame = new QGroupBox(QStringLiteral("進化するペットの番号"), this);
    frame->setObjectName(indexedName("Frame1", k));
    placeTwips(frame, 120, 120 + FrameStep * k, 5295, 1335);
    Frame1.push_back(frame);

    for (const Slot& slot : Layout) {
        int left = slot.left;
        int width = slot.width;
        if (k == ConditionCount - 1) {
            for (const Shift& s : LastFrameTopRow) {
                if (std::strcmp(s.name, slot.name) == 0) {
                    left = s.left;
                    width = s.width;
                }
            }
        }
        if (slot.text) {
            auto* label = new QLabel(QString::fromUtf8(slot.text), frame);
            label->setObjectName(indexedName(slot.name, k));
            label->setAlignment(Qt::AlignCenter);
            label->setFont(japaneseFont());
            placeTwips(label, left, slot.top, width, LabelHeight);
            continue;
        }
        const auto kinds = lists();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const ListKind& l) {
            return std::strcmp(l.name, slot.name) == 0;
        });
        Q_ASSERT(kind != kinds.end());
        auto* list = new SelectList(frame);
        list->setObjectName(indexedName(slot.name, k));
        list->setTypingAllowed(true);
        placeTwips(list, left, slot.top, width, ListHeight);
        (this->*(kind->group)).push_back(list);
    }
    // With the row's lists placed, a caption they would cover moves clear.
    for (QLabel* label : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        fitCaption(label);
    }
}

void Form2::load() {
    centreOnScreen(this);
    fillLists();
    WorkParam = doc_.pets().PetParam[static_cast<std::size_t>(doc_.currentPet())];
    ShowConditions();
    show();
    Command1->setFocus();
}

void Form2::fillLists() {
    for (const ListKind& kind : lists()) {
        // Each list of a kind gets the same entries: build them once.
        const QStringList items = kind.mask != 0
                                      ? flagEntries(*condFlagOf(kind.mask))
                                      : fieldEntries(*condFieldAt(kind.offset), doc_.petCount());
        for (SelectList* list : this->*kind.group) {
            list->setEntries(items);
        }
    }
}

void Form2::ShowConditions() {
    // The lists are freshly filled, so every selection made here runs the
    // list's handler, which writes back the value just shown. A stored value
    // with no entry (only a file can bring one) leaves its list without a
    // selection and its byte as it was.
    for (int k = 0; k < ConditionCount; ++k) {
        for (const ListKind& kind : lists()) {
            (this->*kind.group)[static_cast<std::size_t>(k)]->select(
                readField(WorkParam, kind.field(k)));
        }
    }
}

void Form2::onChosen(const ListKind& kind, int k, int index) {
    if (index < 0) {
        return;
    }
    // A mode's own bit only; the others, bits 0 and 1 included, stay.
    writeField(WorkParam, kind.field(k), index);
}

void Form2::onCommit() {
    const int pet = doc_.currentPet();
    close(); // gives the main window back first, as a cancel would
    // The whole block, one step: bytes the dialog does not show go back as
    // loaded.
    doc_.setParamBlock(pet, WorkParam, QStringLiteral("進化条件"));
}

void Form2::onCancel() {
    close();
}

} // namespace mokorin::ui
