#include "ui/pet_count_dialog.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "ui/num_text.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_rules.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace mokorin::ui {

namespace {

// A count in the box: its digits alone, unlike the lists' " 12".
QString countText(int count) {
    return QString::number(count);
}

QLabel* makeLabel(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(japaneseFont());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, l, t, w, h);
    return label;
}

} // namespace

Form3::Form3(QWidget& main, PetDocument& doc, std::function<void()> giveBack)
    : SecondaryWindow(main, std::move(giveBack)), doc_(doc) {
    setObjectName(QStringLiteral("Form3"));
    setUpWindow(this, QStringLiteral("ﾍﾟｯﾄ総数変更"), 2250, 825);
    // Wider than placed where the caption would be cut: the controls keep
    // their places, the room is added on the right.
    makeRoomForCaption(*this);

    Label1 = makeLabel(this, QStringLiteral("ペットの総数"), 240, 150, 1095, 255);
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(std::numeric_limits<int>::max());
    placeTwips(Text1, 1440, 120, 615, 270);
    Command1 =
        makeButton(this, QStringLiteral("Command1"), QStringLiteral("変更"), 240, 480, 735, 255);
    Command2 =
        makeButton(this, QStringLiteral("Command2"), QStringLiteral("ｷｬﾝｾﾙ"), 1320, 480, 735, 255);

    // textChanged, unlike textEdited, also follows the dialog's own changes,
    // nested inside the handler that made them.
    connect(Text1, &QLineEdit::textChanged, this, &Form3::onTextChange);
    connect(Command1, &QPushButton::clicked, this, &Form3::onChange);
    connect(Command2, &QPushButton::clicked, this, &Form3::onCancel);
}

void Form3::load() {
    centreOnScreen(this);
    NewCount = static_cast<std::int16_t>(doc_.petCount());
    setCountText(NewCount);
    show();
    Text1->setFocus();
}

void Form3::setCountText(int count) {
    Text1->setText(countText(count));
}

void Form3::onTextChange(const QString& text) {
    const auto current = static_cast<std::int16_t>(doc_.petCount());
    const double n = roundHalfEven(leadingNumber(text));
    if (n > MaxPet) {
        // The table has room for MaxPet pets; any larger number, however
        // large, means as many as fit.
        NewCount = MaxPet;
        setCountText(MaxPet);
    } else if (n <= 0) {
        // No count of zero or below: the current one comes back at once.
        NewCount = current;
        setCountText(current);
    } else {
        NewCount = static_cast<std::int16_t>(n);
    }
}

bool Form3::CheckPetRefs() const {
    return !firstReferenceAbove();
}

std::optional<Form3::ReferenceAbove> Form3::firstReferenceAbove() const {
    const PetTable& t = doc_.pets();
    const int count = NewCount;
    for (int pet = 1; pet <= count; ++pet) {
        for (const PetReference& ref : petReferenceFields()) {
            // Unsigned: a field of 32768 or more is a number above any count.
            if (const int target = t.paramWord(pet, ref.offset); target > count) {
                return ReferenceAbove{pet, ref.offset, target};
            }
        }
    }
    return std::nullopt;
}

QStringList Form3::firstReferenceInTheWay() const {
    const std::optional<ReferenceAbove> found = firstReferenceAbove();
    if (!found) {
        return {};
    }
    const FieldSite* site = fieldSiteAt(found->offset);
    const QString where = site->group == FieldGroup::Condition
                              ? QStringLiteral("進化条件 %1").arg(site->index + 1)
                          : site->field->name == "LSUse"
                              ? QStringLiteral("使用ライフストーン %1").arg(site->index + 1)
                              : QStringLiteral("ライフストーンの進化 %1").arg(site->index + 1);
    return {QStringLiteral("（ペット %1 の%2 が").arg(found->pet).arg(where),
            QStringLiteral("ペット %1 を指しています）").arg(found->target)};
}

void Form3::onChange() {
    if (!CheckPetRefs()) {
        setEnabled(false);
        (new Form5(*this, firstReferenceInTheWay()))->load();
        NewCount = static_cast<std::int16_t>(doc_.petCount());
        setCountText(NewCount);
        return;
    }
    close();
    // Also when the count is unchanged: the lists are refilled and pet 1 shown.
    doc_.setPetCount(NewCount, QStringLiteral("ペットの総数"));
}

void Form3::onCancel() {
    close();
}

void Form3::enableAndFocusText() {
    setEnabled(true);
    activateWindow();
    Text1->setFocus();
}

// "OK" and the close box alike give the count dialog back.
Form5::Form5(Form3& owner, const QStringList& inTheWay)
    : SecondaryWindow(owner, [&owner] { owner.enableAndFocusText(); }) {
    setObjectName(QStringLiteral("Form5"));
    // The pet in the way goes below the described controls, which keep their
    // places; the window grows downwards by the lines it takes.
    setUpWindow(this, QStringLiteral("総数指定ｴﾗｰ"), 4110, inTheWay.isEmpty() ? 1095 : 1455);
    if (!inTheWay.isEmpty()) {
        Label2 = makeLabel(this, {}, 128, 1080, 3855, 255);
        Label2->setObjectName(QStringLiteral("Label2"));
        const QString oneLine = inTheWay.join(QString());
        const QFontMetrics metrics(Label2->font());
        if (metrics.horizontalAdvance(oneLine) <= Label2->width()) {
            Label2->setText(oneLine);
        } else {
            Label2->setText(inTheWay.join(u'\n'));
            const int added = metrics.lineSpacing() * static_cast<int>(inTheWay.size() - 1);
            Label2->resize(Label2->width(), Label2->height() + added);
            resize(width(), height() + added);
        }
    }

    Label1 = makeLabel(this, PetCountRefusal, 128, 75, 3855, 495);
    Label1->setWordWrap(true);
    Command1 =
        makeButton(this, QStringLiteral("Command1"), QStringLiteral("OK"), 1268, 645, 1695, 375);
    connect(Command1, &QPushButton::clicked, this, &Form5::close);
}

// Esc dismisses the message as OK does.
void Form5::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    SecondaryWindow::keyPressEvent(event);
}

void Form5::load() {
    centreOnScreen(this);
    show();
}

} // namespace mokorin::ui
