// The main window's controls: their places, and the handlers that write each
// choice into the current pet or move to another pet.
#include "ui/main_window.h"

#include "ui/main_window_parts.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "frames/frame_layout.h"
#include "io/field_captions.h"
#include "ui/frame_cell.h"
#include "ui/num_text.h"
#include "ui/toolkit/caption_fit.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/indexed_group.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/picture_cell.h"
#include "ui/toolkit/select_list.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/wrapping_button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <array>

namespace mokorin::ui {

namespace {

// Builds the main window's controls, ties them to fields of the pet and handles what the user does
// with them. buildControls creates and places everything, fits the captions, fills fixedLists_ and
// connects the signals last; fillFixedLists can give the lists their entries only after that. From
// then on a changed control reaches a handler that writes one field of doc_'s current pet through
// setField, while the number list, the arrows and the GO buttons change which pet is current.
// Positions are given in twips, and the vectors of repeated controls are indexed by row, slot or
// place.
constexpr int RowStep = 360;

// The numbers are twips from the parent's corner. The parent also owns the frame, so nobody
// deletes it by hand.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, int l, int t, int w,
                     int h) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    placeTwips(g, l, t, w, h);
    return g;
}

// The height decides the wrapping: a label of 255 stays on one line, one of 375 may break into
// two. A caption that needs two lines must therefore be given a height above 255.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w,
                  int h, bool centred = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, l, t, w, h);
    if (h > 255) {
        label->setWordWrap(true); // two-line captions
    }
    return label;
}

SelectList* makeList(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* list = new SelectList(parent);
    list->setObjectName(name);
    list->setTypeAhead(true); // the pet number list has its own, which jumps
    placeTwips(list, l, t, w, h);
    return list;
}

// Row k's link between its life-stone list and its target list.
void makeLine(QWidget* parent, const char* name, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    // Drawn in the text colour: black on a light theme, and still seen on
    // a dark one, following the palette when the desktop changes it.
    line->setBackgroundRole(QPalette::WindowText);
    // Without this the line would not be seen: it has no frame, and Qt does not fill a plain child
    // widget's background with its own role.
    line->setAutoFillBackground(true);
    // Both ends are converted before they are subtracted, so rounding cannot shift the right end
    // away from twips(2400). The thickness is 2 pixels, not twips, starting one pixel above the
    // converted top.
    line->setGeometry(twips(1680), twips(top) - 1, twips(2400) - twips(1680), 2);
}

} // namespace

// The order matters: the build methods set the pointers that fixedLists_ copies, and
// connectControls walks fixedLists_ and the vectors. A control created after those steps would be
// left out of them.
void Form1::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // Set before any child exists, so that the controls inherit it and the captions are later
    // fitted in the font they are shown in.
    client->setFont(japaneseFont());
    setCentralWidget(client);

    makeLabel(client, QStringLiteral("Label10"), QStringLiteral("ペット番号"), 150, 180, 855, 255);
    Combo_Petnum = makeList(client, QStringLiteral("Combo_Petnum"), 1080, 120, 855, 315);
    Command4 =
        makeButton(client, QStringLiteral("Command4"), QStringLiteral("▲"), 1080, 480, 375, 255);
    Command5 =
        makeButton(client, QStringLiteral("Command5"), QStringLiteral("▼"), 1560, 480, 375, 255);

    // Qt's default Tab order is the order of creation, so the order of these calls decides how Tab
    // moves through the panel. Only the frame cells are moved afterwards, in connectControls.
    buildWeightAndSleep(client);
    buildEvolution(client);
    buildFrameCells(client);
    buildCaptureAndAbility(client);

    // With every control placed, captions wider than their places run on
    // into the room left beside them.
    fitCaptions(client->findChildren<QLabel*>());
    for (QCheckBox* box : Check) {
        fitCheckBox(box);
    }

    // Pairs each list with the field it edits. A list belongs here only if its row number is
    // itself the value to store, as onFixedList writes the index unchanged; the life-stone lists
    // need a shift and have handlers of their own.
    fixedLists_ = {
        {Combo_Weight, petField(Field::Weight)},
        {Combo_GetupHour, petField(Field::GetupHour)},
        {Combo_GetupMin, petField(Field::GetupMin)},
        {Combo_SleepHour, petField(Field::SleepHour)},
        {Combo_SleepMin, petField(Field::SleepMin)},
        {Combo_GetRitsu, petField(Field::GetRitsu)},
        {Combo_ShinkaYears, petField(Field::ShinkaYears)},
        {Combo_ShinkaRitsu1, petField(Field::ShinkaRitsu1)},
        {Combo_ShinkaRitsu2, petField(Field::ShinkaRitsu2)},
        {Combo_ShinkaRitsu3, petField(Field::ShinkaRitsu3)},
        {Combo_Jumyo, petField(Field::Jumyo)},
        {Combo_GetChance, petField(Field::GetChance)},
        {Combo_Nouryoku, petField(Field::Nouryoku)},
    };

    connectControls();
}

// 基本体重 and 睡眠パラメータ.
void Form1::buildWeightAndSleep(QWidget* client) {
    // Places inside a frame count from that frame's corner, because the frame is the parent.
    // Moving Frame6 takes its label and list along.
    auto* Frame6 = makeFrame(client, "Frame6", QStringLiteral("基本体重"), 120, 840, 1935, 735);
    makeLabel(Frame6, QStringLiteral("Label19"), QStringLiteral("体重"), 360, 300, 615, 255);
    Combo_Weight = makeList(Frame6, QStringLiteral("Combo_Weight"), 960, 240, 735, 300);

    auto* Frame3 =
        makeFrame(client, "Frame3", QStringLiteral("睡眠パラメータ"), 2160, 240, 3015, 1335);
    makeLabel(Frame3, QStringLiteral("Label24"), QStringLiteral("起きる時間"), 90, 420, 975, 255);
    Combo_GetupHour = makeList(Frame3, QStringLiteral("Combo_GetupHour"), 1080, 360, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label30"), QStringLiteral("時"), 1740, 420, 255, 255);
    Combo_GetupMin = makeList(Frame3, QStringLiteral("Combo_GetupMin"), 2040, 360, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label29"), QStringLiteral("分"), 2670, 450, 255, 255);
    makeLabel(Frame3, QStringLiteral("Label23"), QStringLiteral("寝る時間"), 150, 870, 855, 255);
    Combo_SleepHour = makeList(Frame3, QStringLiteral("Combo_SleepHour"), 1080, 840, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label28"), QStringLiteral("時"), 1740, 900, 255, 255);
    Combo_SleepMin = makeList(Frame3, QStringLiteral("Combo_SleepMin"), 2040, 840, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label25"), QStringLiteral("分"), 2670, 900, 255, 255);
}

// 進化パラメータ, with 進化のしやすさ, 進化条件 and ライフストーンによる進化.
void Form1::buildEvolution(QWidget* client) {
    auto* Frame1 =
        makeFrame(client, "Frame1", QStringLiteral("進化パラメータ"), 120, 1680, 5055, 4575);
    makeLabel(Frame1, QStringLiteral("Label26"), QStringLiteral("進化年齢"), 180, 360, 855, 255);
    Combo_ShinkaYears = makeList(Frame1, QStringLiteral("Combo_ShinkaYears"), 240, 600, 735, 300);
    makeLabel(Frame1, QStringLiteral("Label12"), QStringLiteral("寿命"), 1320, 360, 495, 255);
    Combo_Jumyo = makeList(Frame1, QStringLiteral("Combo_Jumyo"), 1200, 600, 735, 300);

    // Nested in Frame1, so 120, 960 is measured from Frame1's corner and not from the client's.
    auto* Frame2 =
        makeFrame(Frame1, "Frame2", QStringLiteral("進化のしやすさ"), 120, 960, 2055, 1575);
    makeLabel(Frame2, QStringLiteral("Label22"), QStringLiteral("前"), 840, 390, 255, 255);
    Combo_ShinkaRitsu1 =
        makeList(Frame2, QStringLiteral("Combo_ShinkaRitsu1"), 1200, 360, 735, 300);
    makeLabel(Frame2, QStringLiteral("Label21"), QStringLiteral("進化の年齢"), 90, 780, 1215, 255);
    Combo_ShinkaRitsu2 =
        makeList(Frame2, QStringLiteral("Combo_ShinkaRitsu2"), 1200, 720, 735, 300);
    makeLabel(Frame2, QStringLiteral("Label27"), QStringLiteral("後"), 840, 1140, 255, 255);
    Combo_ShinkaRitsu3 =
        makeList(Frame2, QStringLiteral("Combo_ShinkaRitsu3"), 1200, 1080, 735, 300);

    auto* Frame7 = makeFrame(Frame1, "Frame7", QStringLiteral("進化条件"), 2280, 600, 2655, 1935);
    makeLabel(Frame7, QStringLiteral("Label37"), QStringLiteral("進化するﾍﾟｯﾄ番号"), 120, 240, 735,
              375, true);
    makeLabel(Frame7, QStringLiteral("Label38"), QStringLiteral("ペット番号にジャンプ"), 1080, 240,
              975, 375, true);
    // Row k stands at 720 + 360 * k, so row 1 is at 1080. Pushing in step with k makes the vector
    // index the row number, which the handlers rely on.
    for (int k = 0; k < ConditionCount; ++k) {
        Combo_ShinkaType.push_back(
            makeList(Frame7, indexedName("Combo_ShinkaType", k), 120, 720 + RowStep * k, 855, 300));
        Command_ShinkaType.push_back(makeButton(Frame7, indexedName("Command_ShinkaType", k),
                                                QStringLiteral("GO"), 1200, 720 + RowStep * k, 735,
                                                255));
    }
    // Runs from 720 to 1695, just where a GO button in row 2 ends (720 + 2 * 360 + 255), so one
    // tall button stands beside three rows.
    Command1 = makeButton<WrappingButton>(Frame7, QStringLiteral("Command1"),
                                          QStringLiteral("条件設定"), 2160, 720, 375, 975);

    auto* Frame9 = makeFrame(Frame1, "Frame9", QStringLiteral("ライフストーンによる進化"), 120,
                             2640, 4815, 1815);
    makeLabel(Frame9, QStringLiteral("Label39"), QStringLiteral("使用ライフストーン番号"), 240, 240,
              1575, 375, true);
    makeLabel(Frame9, QStringLiteral("Label42"), QStringLiteral("進化..."), 1800, 480, 615, 255);
    makeLabel(Frame9, QStringLiteral("Label40"), QStringLiteral("進化するﾍﾟｯﾄ番号"), 2520, 240, 735,
              375, true);
    makeLabel(Frame9, QStringLiteral("Label41"), QStringLiteral("ペット番号にジャンプ"), 3420, 240,
              975, 375, true);
    // Each row reads from left to right: the stone used, the pet it leads to, and the button that
    // jumps to that pet. All three share the index k.
    for (int k = 0; k < LifeStoneSlots; ++k) {
        Combo_LSUse.push_back(
            makeList(Frame9, indexedName("Combo_LSUse", k), 720, 720 + RowStep * k, 855, 300));
        Combo_LSShinka.push_back(
            makeList(Frame9, indexedName("Combo_LSShinka", k), 2520, 720 + RowStep * k, 855, 300));
        Command_LSShinka.push_back(makeButton(Frame9, indexedName("Command_LSShinka", k),
                                              QStringLiteral("GO"), 3600, 720 + RowStep * k, 615,
                                              255));
    }
    // The tops are one RowStep apart, like the rows, and by name Line3 is the middle one. They are
    // written out by hand, so a change to LifeStoneSlots or RowStep must be carried over here.
    makeLine(Frame9, "Line1", 960);
    makeLine(Frame9, "Line3", 1320);
    makeLine(Frame9, "Line2", 1680);
}

// ペットの画像: the nine frame cells with their captions.
void Form1::buildFrameCells(QWidget* client) {
    auto* Frame4 =
        makeFrame(client, "Frame4", QStringLiteral("ペットの画像"), 5280, 240, 3135, 3015);
    struct CellPlace {
        int l, t, side, capL, capT, capW;
        const char* label;
    };
    // A row's index is its frame slot, so the order must not change. Too many rows would not
    // compile, but too few would leave cells of zero size without a warning.
    static constexpr std::array<CellPlace, FrameCount> Cells = {{
        {240, 360, 545, 240, 960, 615, "Label35"},
        {1262, 360, 540, 1200, 960, 735, "Label34"},
        {2280, 360, 540, 2400, 960, 375, "Label33"},
        {240, 1200, 540, 330, 1770, 495, "Label32"},
        {1260, 1200, 540, 1290, 1800, 615, "Label31"},
        {2280, 1200, 540, 2280, 1800, 615, "Label18"},
        {240, 2040, 540, 240, 2640, 615, "Label17"},
        {1260, 2040, 540, 1230, 2640, 615, "Label16"},
        {2280, 2040, 540, 2280, 2640, 615, "Label15"},
    }};
    for (int s = 0; s < FrameCount; ++s) {
        const CellPlace& c = Cells[static_cast<std::size_t>(s)];
        // The cell keeps its slot number, and connectControls asks for it again when it binds the
        // cell's signals. Slot and index in Image_Pet are the same.
        auto* cell = new FrameCell(s, Frame4);
        cell->setObjectName(indexedName("Image_Pet", s));
        cell->setCursor(Qt::PointingHandCursor);
        placeTwips(cell, c.l, c.t, c.side, c.side);
        Image_Pet.push_back(cell);
        makeLabel(Frame4, QLatin1String(c.label), frameCaptionText(s), c.capL, c.capT, c.capW, 255);
    }
}

// 捕獲設定 and ペットの能力.
void Form1::buildCaptureAndAbility(QWidget* client) {
    auto* Frame5 = makeFrame(client, "Frame5", QStringLiteral("捕獲設定"), 5400, 3360, 2895, 1815);
    makeLabel(Frame5, QStringLiteral("Label36"), QStringLiteral("捕まる確率"), 570, 300, 975, 255);
    Combo_GetRitsu = makeList(Frame5, QStringLiteral("Combo_GetRitsu"), 1680, 240, 855, 300);
    makeLabel(Frame5, QStringLiteral("Label14"), QStringLiteral("捕まる島の場所"), 720, 720, 1335,
              255);
    struct BoxPlace {
        int l, t, w, h;
    };
    // Entry k belongs to the place that placeBit(k) picks: the first three stand in the left
    // column, the others in the right.
    static constexpr std::array<BoxPlace, PlaceCount> Boxes = {{
        {240, 960, 1095, 255},
        {240, 1200, 975, 255},
        {240, 1440, 1095, 255},
        {1680, 960, 975, 180},
        {1680, 1200, 975, 255},
        {1680, 1440, 975, 255},
    }};
    for (int k = 0; k < PlaceCount; ++k) {
        const BoxPlace& b = Boxes[static_cast<std::size_t>(k)];
        // The caption comes from the same field that onCheck writes for k, so a box cannot be
        // labelled for one place and set another.
        auto* box = new QCheckBox(fieldCaption(*petField(Field::GetPlace, placeBit(k))), Frame5);
        box->setObjectName(indexedName("Check", k));
        placeTwips(box, b.l, b.t, b.w, b.h);
        Check.push_back(box);
    }

    auto* Frame8 =
        makeFrame(client, "Frame8", QStringLiteral("ペットの能力"), 5280, 5280, 3135, 975);
    makeLabel(Frame8, QStringLiteral("Label13"), QStringLiteral("ゲットチャンス"), 360, 270, 1215,
              255);
    Combo_GetChance = makeList(Frame8, QStringLiteral("Combo_GetChance"), 1680, 240, 855, 300);
    makeLabel(Frame8, QStringLiteral("Label20"), QStringLiteral("能力"), 120, 630, 495, 255);
    Combo_Nouryoku = makeList(Frame8, QStringLiteral("Combo_Nouryoku"), 600, 600, 2415, 315);
}

// Must run just once. Qt keeps repeated connections, so a second call would make each change run
// its handler twice.
void Form1::connectControls() {
    connect(Combo_Petnum, &SelectList::selectionChanged, this, &Form1::onPetNumber);
    // The lambda holds a reference into fixedLists_, so the container must not be refilled or
    // resized once this has run.
    for (const FixedList& f : fixedLists_) {
        connect(f.list, &SelectList::selectionChanged, this,
                [this, &f](int index) { onFixedList(f, index); });
    }
    connectIndexed(Combo_ShinkaType, &SelectList::selectionChanged, this, &Form1::onShinkaType);
    connectIndexed(Combo_LSUse, &SelectList::selectionChanged, this, &Form1::onLSUse);
    connectIndexed(Combo_LSShinka, &SelectList::selectionChanged, this, &Form1::onLSShinka);
    connectIndexed(Check, &QCheckBox::toggled, this, &Form1::onCheck);
    // clicked also passes its checked state; the lambda takes it and drops it, as the handler
    // needs only the row.
    connectIndexed(Command_ShinkaType, &QPushButton::clicked, this,
                   [](Form1* self, int k, bool) { self->onGoShinkaType(k); });
    connectIndexed(Command_LSShinka, &QPushButton::clicked, this,
                   [](Form1* self, int k, bool) { self->onGoLSShinka(k); });
    connectIndexed(Image_Pet, &PictureCell::clicked, this, &Form1::onFrameCellClicked);
    for (FrameCell* cell : Image_Pet) {
        const int slot = cell->slot();
        connect(cell, &FrameCell::menuRequested, this, [this, slot](QPoint at) {
            // A new menu is made for each request. exec returns only when the menu has closed, so
            // the pointer can free it at the end of the lambda.
            std::unique_ptr<QMenu> menu(cellMenu(slot));
            menu->exec(at);
        });
        connect(cell, &FrameCell::fileDropped, this,
                [this, slot](const QString& path) { importPictureFile(slot, path); });
        connect(cell, &FrameCell::cellDropped, this,
                [this, slot](int from, bool swap) { dropCell(slot, from, swap); });
        connect(cell, &FrameCell::frameDropped, this, [this, slot](const QByteArray& bytes) {
            FrameData frame;
            std::copy_n(bytes.constData(), FrameBytes, reinterpret_cast<char*>(frame.data()));
            dropFrame(doc_, doc_.currentPet(), slot, frame);
        });
        // Handed over as a function, so frameMime runs when the cell calls it and not now, while
        // the window is still being built.
        cell->setDragPayload([this, slot] { return frameMime(slot); });
    }
    // The cells come last in the Tab order, after the pet's other controls.
    QWidget* previous = Combo_Nouryoku;
    for (FrameCell* cell : Image_Pet) {
        setTabOrder(previous, cell);
        previous = cell;
    }
    // Without this Qt sends the window no drag events, and dragEnterEvent and dropEvent would
    // never see a character file.
    setAcceptDrops(true);
    // Lets the window see this list's events before the list itself handles them.
    Combo_Petnum->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form1::openConditionsDialog);
    connect(Command4, &QPushButton::clicked, this, &Form1::onPrevious);
    connect(Command5, &QPushButton::clicked, this, &Form1::onNext);
}

// Needs fixedLists_ from buildControls. The entries have to stay in the order of the field's
// values, because onFixedList stores the row number.
void Form1::fillFixedLists() {
    for (const FixedList& f : fixedLists_) {
        f.list->setEntries(fieldEntries(*f.field->info));
    }
}

// Rows count from 0 and pets from 1, so row 0 is pet 1. A negative index means that nothing is
// selected, and the current pet stays.
void Form1::onPetNumber(int index) {
    if (index < 0) {
        return;
    }
    doc_.setCurrentPet(index + 1); // its PetNo too
    ShowPet();
    showAndFocusPetNumber();
}

// The row number is the stored value: choosing row 7 writes 7. Without a selection nothing is
// written, so the pet keeps its value.
void Form1::onFixedList(const FixedList& list, int index) {
    if (index >= 0) {
        setField(doc_, doc_.currentPet(), *list.field, index);
    }
}

// The shared last step of the three handlers below. They turn a row into the stored value first
// and must keep "no selection" negative, since the sign is all that is tested here.
void Form1::onPetWord(const PetField* field, int value) {
    // No selection (a value the list cannot show): nothing to write.
    if (value >= 0) {
        setField(doc_, doc_.currentPet(), *field, value);
    }
}

// No shift here, unlike the life-stone lists: row 0 stores 0 and row 5 stores 5.
void Form1::onShinkaType(int k, int index) {
    onPetWord(petField(condField(k, Cond::ShinkaPet)), index);
}

// Row 0 stores 1. The test for a negative index is needed: a plain index + 1 would turn -1 into 0,
// which onPetWord would accept and write over the pet's value.
void Form1::onLSUse(int k, int index) {
    onPetWord(petField(lsUseField(k)), index < 0 ? -1 : index + 1);
}

// Shifted as in onLSUse: row 4 stores 5, and no selection stays -1.
void Form1::onLSShinka(int k, int index) {
    onPetWord(petField(lsShinkaField(k)), index < 0 ? -1 : index + 1);
}

// The field is looked up with placeBit(k), so a box writes 1 or 0 for its own place alone.
void Form1::onCheck(int k, bool checked) {
    setField(doc_, doc_.currentPet(), *petField(Field::GetPlace, placeBit(k)), checked ? 1 : 0);
}

// A change of pet is only told to the document, and the display follows from there. When the pet
// is already the current one there is no change to follow, so the controls and the focus are
// refreshed here, as when GO names the pet on show.
void Form1::moveTo(int pet) {
    if (pet != doc_.currentPet()) {
        doc_.setCurrentPet(pet); // shown as the document says so
        return;
    }
    ShowPet();
    showAndFocusPetNumber();
}

// Stops at pet 1 and does not wrap round: from 2 it goes to 1, and from 1 nothing happens.
void Form1::onPrevious() {
    if (doc_.currentPet() >= 2) {
        moveTo(doc_.currentPet() - 1);
    }
}

// Stops at the last pet: with 10 pets, 9 goes to 10 and 10 stays.
void Form1::onNext() {
    if (doc_.currentPet() < doc_.petCount()) {
        moveTo(doc_.currentPet() + 1);
    }
}

void Form1::goToPetShownIn(const SelectList* list) {
    // Follows the list's text; with no selection there is nothing to follow.
    const double n = leadingNumber(list->shownText());
    // Tested as a double before the casts, so a number too large for an int never reaches them.
    // With 300 pets, both 0 and 301 leave the current pet alone.
    if (n < 1 || n > doc_.petCount()) {
        return;
    }
    navigator_.remember(static_cast<int>(n));
    moveTo(static_cast<int>(n));
}

// Goes by what the row's list shows, not by the stored field; the button and its list share the
// index k.
void Form1::onGoShinkaType(int k) {
    goToPetShownIn(Combo_ShinkaType[static_cast<std::size_t>(k)]);
}

void Form1::onGoLSShinka(int k) {
    goToPetShownIn(Combo_LSShinka[static_cast<std::size_t>(k)]);
}

} // namespace mokorin::ui
